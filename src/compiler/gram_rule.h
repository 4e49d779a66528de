// The grammar table: the tree of TGramRule records read from the grammar
// definition list, with token nodes linked to the lexical rules they name,
// references linked to the top-level grammar rules they name, and for every
// node a prototype result node chosen by the OnCreateList handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/lex_rule.h"
#include "compiler/result_list.h"
#include "compiler/rule_tree.h"
#include "compiler/tree_notation.h"

namespace vorda::compiler {

enum class TGramKind : uint8_t {
  Sequence = 0,      // children in order, repeated min..max times; yields one node
  Alternatives = 1,  // the first child that matches; yields that child's result
  Token = 2,         // one token of the lexical rule `token`
  Reference = 4,     // matched through `link`, a top-level rule of that name
};

// One node of the grammar table.
struct TGramRule : TRuleNode<TGramRule, TGramKind> {
  std::unique_ptr<TResultList> prototype;  // nodes of this rule take its class
  const TLexRule* token = nullptr;         // a token node's lexical rule (nullptr: never matches)

  // What a match can begin with, so that a match that cannot succeed is not
  // tried: whether it can match without taking a token, and the lexical
  // rules (by index) of the tokens it can take first.
  bool nullable = false;
  TFirst firstTokens;
  bool CanBeginWith(const TLexRule& tokenRule) const {
    return firstTokens.Contains(static_cast<size_t>(tokenRule.index));
  }
};

// What the OnCreateList handler is given for each grammar node: the node's
// name, and the place for the prototype it chooses.
struct TResListGetter {
  std::string name;
  std::unique_ptr<TResultList> object;
};
using PResListGetter = TResListGetter*;
using TCrLst = std::function<void(PResListGetter p)>;

// Building a grammar table without an OnCreateList handler.
class ENoOnCreateList : public std::runtime_error {
 public:
  ENoOnCreateList() : std::runtime_error("No onCreateList Assigned") {}
};

class TGramTable {
 public:
  // Reads and links a grammar definition list against a lexical table.
  // Raises ENoOnCreateList without a handler and EListIndexError when the
  // list lacks its closing depth-0 line.
  TGramTable(const TStringList& gramNode, const TLexTable& lexTable, const TCrLst& onCreateList);
  TGramTable(const TGramTable&) = delete;
  TGramTable& operator=(const TGramTable&) = delete;

  const TGramRule& Root() const { return root_; }
  // The rule a parse starts from: the first top-level rule (nullptr if none).
  const TGramRule* StartRule() const { return root_.children.empty() ? nullptr : &root_.children.front(); }
  // The first top-level rule named exactly `name`, or nullptr.
  const TGramRule* FindTopLevel(std::string_view name) const { return compiler::FindTopLevel(root_, name); }

 private:
  TGramRule root_;
};

}  // namespace vorda::compiler
