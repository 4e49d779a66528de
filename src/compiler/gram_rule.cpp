#include "compiler/gram_rule.h"

namespace vorda::compiler {
namespace {

std::unique_ptr<TResultList> CreatePrototype(const TCrLst& onCreateList, const std::string& name) {
  if (!onCreateList) throw ENoOnCreateList();
  TResListGetter getter{name, nullptr};
  onCreateList(&getter);
  // A handler that chooses nothing gets plain result nodes for the rule.
  if (getter.object == nullptr) getter.object = std::make_unique<TResultList>();
  return std::move(getter.object);
}

// Widens a node's nullability and first tokens by those of its children's
// links; answers whether either grew.
bool ComputeFirst(TGramRule& node) {
  bool grew = false;
  bool nullable = false;
  switch (node.kind) {
    case TGramKind::Token:
      if (node.token != nullptr) grew = node.firstTokens.Add(static_cast<size_t>(node.token->index));
      break;
    case TGramKind::Alternatives:
      for (const TGramRule& child : node.children) {
        nullable |= child.link->nullable;
        grew |= node.firstTokens.Union(child.link->firstTokens);
      }
      break;
    case TGramKind::Reference:
      nullable = node.link->nullable;
      grew = node.firstTokens.Union(node.link->firstTokens);
      break;
    case TGramKind::Sequence: {
      bool iterationNullable = true;
      for (const TGramRule& child : node.children) {
        grew |= node.firstTokens.Union(child.link->firstTokens);
        if (!child.link->nullable) {
          iterationNullable = false;
          break;
        }
      }
      nullable = node.min == 0 || iterationNullable;
      break;
    }
  }
  if (nullable && !node.nullable) {
    node.nullable = true;
    grew = true;
  }
  return grew;
}

}  // namespace

TGramTable::TGramTable(const TStringList& gramNode, const TLexTable& lexTable, const TCrLst& onCreateList) {
  // The shared markers, where a quote names a token: the top-level lexical
  // rule of that name. Every node, the root label included, gets a prototype.
  ReadRuleTree(gramNode, root_, [&](TGramRule& node, const TTreeNotation& notation, size_t line) {
    ReadSharedMarker(node, notation.Text(line), TGramKind::Token);
    if (node.kind == TGramKind::Token) {
      node.token = lexTable.FindTopLevel(node.name);
      if (node.token == nullptr) ShowInternalError(node.name + " is not linked.");
    }
    node.prototype = CreatePrototype(onCreateList, node.name);
  });
  Link(root_);
  ComputeFirstSets(root_, ComputeFirst);
}

}  // namespace vorda::compiler
