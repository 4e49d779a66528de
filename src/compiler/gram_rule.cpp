#include "compiler/gram_rule.h"

namespace vorda::compiler {
namespace {

class TGramReader {
 public:
  TGramReader(const TStringList& lines, const TLexTable& lexTable, const TCrLst& onCreateList)
      : notation_(lines), lexTable_(lexTable), onCreateList_(onCreateList) {}

  void Read(TGramRule& node) {
    notation_.WarnTrailingSpace(index_);
    const size_t line = index_;
    SetKindAndName(node, notation_.Text(line));
    node.link = &node;
    if (node.kind == TGramKind::Token) {
      node.token = lexTable_.FindTopLevel(node.name);
      if (node.token == nullptr) ShowInternalError(node.name + " is not linked.");
    }
    node.prototype = CreatePrototype(node.name);
    const int childCount = notation_.CountChildren(line);
    ++index_;
    node.children.resize(static_cast<size_t>(childCount));
    for (TGramRule& child : node.children) Read(child);
  }

 private:
  static void SetKindAndName(TGramRule& node, std::string_view text) {
    auto sequence = [&](int32_t min, int32_t max) {
      node.kind = TGramKind::Sequence;
      node.name = std::string(text.substr(2));
      node.min = min;
      node.max = max;
    };
    if (text.starts_with('\'')) {
      node.kind = TGramKind::Token;
      node.name = std::string(text.substr(1));
    } else if (text.starts_with("[]")) {
      sequence(0, 1);
    } else if (text.starts_with("[}")) {
      sequence(1, kUnboundedRepeat);
    } else if (text.starts_with("{}")) {
      sequence(0, kUnboundedRepeat);
    } else if (text.starts_with('|')) {
      node.kind = TGramKind::Alternatives;
      node.name = std::string(text.substr(1));
    } else {
      node.kind = TGramKind::Reference;
      node.name = std::string(text);
    }
  }

  std::unique_ptr<TResultList> CreatePrototype(const std::string& name) {
    if (!onCreateList_) throw ENoOnCreateList();
    TResListGetter getter{name, nullptr};
    onCreateList_(&getter);
    // A handler that chooses nothing gets plain result nodes for the rule.
    if (getter.object == nullptr) getter.object = std::make_unique<TResultList>();
    return std::move(getter.object);
  }

  TTreeNotation notation_;
  const TLexTable& lexTable_;
  const TCrLst& onCreateList_;
  size_t index_ = 0;
};

// A reference takes the first top-level rule of its name. One that names no
// other rule is a local group: its children are matched once, in order.
void Link(TGramRule& node, const TGramTable& table) {
  if (node.kind == TGramKind::Reference) {
    const TGramRule* target = table.FindTopLevel(node.name);
    if (target == nullptr || target == &node) {
      node.kind = TGramKind::Sequence;
      node.min = node.max = 1;
      node.link = &node;
    } else {
      node.link = target;
    }
  }
  for (TGramRule& child : node.children) Link(child, table);
}

// Adds `from`'s first tokens to `into`; answers whether any was new.
bool UnionFirst(std::vector<uint64_t>& into, const std::vector<uint64_t>& from) {
  bool grew = false;
  if (into.size() < from.size()) into.resize(from.size(), 0);
  for (size_t i = 0; i < from.size(); ++i) {
    const uint64_t before = into[i];
    into[i] |= from[i];
    grew |= into[i] != before;
  }
  return grew;
}

// One pass of the computation of `nullable` and `firstTokens`, children
// before their parent; answers whether anything grew.
bool ComputeFirst(TGramRule& node, size_t lexRuleCount) {
  bool grew = false;
  for (TGramRule& child : node.children) grew |= ComputeFirst(child, lexRuleCount);
  bool nullable = false;
  std::vector<uint64_t> first((lexRuleCount + 63) / 64, 0);
  switch (node.kind) {
    case TGramKind::Token:
      if (node.token != nullptr) first[static_cast<size_t>(node.token->index) / 64] |= uint64_t{1} << (node.token->index % 64);
      break;
    case TGramKind::Alternatives:
      for (const TGramRule& child : node.children) {
        nullable |= child.link->nullable;
        UnionFirst(first, child.link->firstTokens);
      }
      break;
    case TGramKind::Reference:
      nullable = node.link->nullable;
      UnionFirst(first, node.link->firstTokens);
      break;
    case TGramKind::Sequence: {
      bool iterationNullable = true;
      for (const TGramRule& child : node.children) {
        UnionFirst(first, child.link->firstTokens);
        if (!child.link->nullable) {
          iterationNullable = false;
          break;
        }
      }
      nullable = node.min == 0 || iterationNullable;
      break;
    }
  }
  grew |= UnionFirst(node.firstTokens, first);
  if (nullable && !node.nullable) {
    node.nullable = true;
    grew = true;
  }
  return grew;
}

}  // namespace

TGramTable::TGramTable(const TStringList& gramNode, const TLexTable& lexTable, const TCrLst& onCreateList) {
  TGramReader(gramNode, lexTable, onCreateList).Read(root_);
  Link(root_, *this);
  while (ComputeFirst(root_, lexTable.Root().children.size())) {
  }
}

const TGramRule* TGramTable::FindTopLevel(std::string_view name) const {
  for (const TGramRule& rule : root_.children)
    if (rule.name == name) return &rule;
  return nullptr;
}

}  // namespace vorda::compiler
