// The grammar engine: a backtracking recursive-descent recogniser driven by a
// grammar table. Ordered choice, greedy repetition that never gives back a
// completed iteration, local backtracking, no lookahead and no memoisation.
//
// Two bounds keep hostile input from taking the host down: the nesting of rule
// matches is limited (deep recursion would overflow the stack), and so is the
// total number of rule matches per token (some nested calls make the
// backtracking grow exponentially). Exceeding either ends the parse as a
// syntax error at the last accepted token, like any text that does not match.
#pragma once

#include <cstdint>
#include <memory>

#include "compiler/gram_rule.h"
#include "compiler/lexer.h"
#include "compiler/result_list.h"

namespace vorda::compiler {

// How deeply rule matches may nest: about 390 levels of parentheses in an
// expression, or 1300 of nested blocks.
inline constexpr int kMaxParseDepth = 4000;
// Rule matches allowed per token, plus a fixed allowance. Ordinary code needs
// about 6 per token; each call nested in a call's argument doubles the work
// of its statement, so calls nested about 15 deep are the most a small file
// holds.
inline constexpr uint64_t kParseStepsPerToken = 200;
inline constexpr uint64_t kParseStepsBase = 1000000;

enum class TParseFailure {
  None,        // the parse succeeded
  NoMatch,     // the tokens do not form a program (or some are left over)
  TooDeep,     // nesting beyond kMaxParseDepth
  TooComplex,  // backtracking beyond the step allowance
};

// Releasing a parse tree also takes it off the count of outstanding trees.
struct TParseTreeRelease {
  void operator()(TResultList* root) const;
};
using TParseTree = std::unique_ptr<TResultList, TParseTreeRelease>;

// Parse trees handed out and not yet released.
int32_t OutstandingParseTreeCount();

// Parses the whole token list from the table's start rule. Answers the root
// node, or nothing when the text does not match; then `list.lastAccepted`
// holds the start of the token most recently accepted during the attempt
// (nullptr when none was), the place of the syntax error.
TParseTree Parse(const TGramTable& table, TLexList& list, TParseFailure* failure = nullptr);

}  // namespace vorda::compiler
