// The grammar engine: a backtracking recursive-descent recogniser driven by a
// grammar table. Ordered choice, greedy repetition that never gives back a
// completed iteration, local backtracking, no lookahead. Within one parse a
// sequence rule's match at a token position is remembered when an attempt
// that failed drops it, so that the next alternative trying the same rule
// there does not match it again: the cost stays linear where plain
// backtracking would double with every nested call.
//
// Two bounds keep hostile input from taking the host down: the nesting of rule
// matches is limited (deep recursion would overflow the stack), and so is the
// total number of rule matches per token (a safety net for grammars whose
// backtracking the remembered matches do not tame). Exceeding either ends the
// parse as a syntax error, like any text that does not match.
//
// For the report of a syntax error the parser keeps the furthest token it
// tried to read and every kind of token that some rule would have taken
// there: the place where the text stopped making sense and what would have
// made it go on.
#pragma once

#include <cstdint>
#include <memory>

#include "compiler/gram_rule.h"
#include "compiler/lexer.h"
#include "compiler/result_list.h"

namespace vorda::compiler {

// How deeply rule matches may nest: about 390 levels of parentheses in an
// expression, 1300 of nested blocks, or 570 of calls nested in arguments.
inline constexpr int kMaxParseDepth = 4000;
// Rule matches allowed per token, plus a fixed allowance. Ordinary code needs
// about 6 per token, nested calls included.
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
// (nullptr when none was), `list.furthest` the furthest token index tried
// and `list.expectedAtFurthest` the tokens that could have stood there.
TParseTree Parse(const TGramTable& table, TLexList& list, TParseFailure* failure = nullptr);

}  // namespace vorda::compiler
