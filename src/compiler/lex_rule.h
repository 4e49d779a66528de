// The lexical table: the tree of TLexRule records read from the lexical
// definition list, with references linked to the top-level rules they name and
// a first-byte set computed for every rule, and the matching of one rule at a
// place in a source text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/first_set.h"
#include "compiler/rule_tree.h"
#include "compiler/tree_notation.h"

namespace vorda::compiler {

enum class TLexKind : uint8_t {
  Sequence = 0,      // children in order, repeated min..max times
  Alternatives = 1,  // the first child that matches
  Literal = 2,       // the bytes of `name`
  Range = 3,         // one byte from low to high
  Reference = 4,     // matched through `link`, a top-level rule of that name
};

// One node of the lexical table; a literal's name is its text.
struct TLexRule : TRuleNode<TLexRule, TLexKind> {
  TFirst first;               // byte values that may begin a match
  uint8_t low = 0, high = 0;  // bounds of a range
  int32_t index = -1;         // a top-level rule's place in the list, from 0
};

// The end of the match of `rule` at `at`, or nullptr when it does not match.
// `end` is the end of the text, which holds no NUL before it; the end reads as
// the byte 0, which nothing matches.
const char* MatchLexRule(const TLexRule& rule, const char* at, const char* end);

class TLexTable {
 public:
  // Reads, links and computes the first sets of a lexical definition list.
  // Raises EListIndexError when the list lacks its closing depth-0 line.
  explicit TLexTable(const TStringList& lexNode);
  TLexTable(const TLexTable&) = delete;
  TLexTable& operator=(const TLexTable&) = delete;

  const TLexRule& Root() const { return root_; }
  // The first top-level rule named exactly `name`, or nullptr.
  const TLexRule* FindTopLevel(std::string_view name) const { return compiler::FindTopLevel(root_, name); }
  // The rules that produce tokens (those before "*Stop") whose first set
  // holds `byte`, in list order.
  std::span<const TLexRule* const> CandidatesFor(uint8_t byte) const {
    return candidatesByFirstByte_[byte];
  }

 private:
  TLexRule root_;
  std::vector<const TLexRule*> candidatesByFirstByte_[256];
};

}  // namespace vorda::compiler
