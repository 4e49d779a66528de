// The rule tree that the lexical and the grammar tables are both made of:
// the fields every node has, reading a definition list into nodes, the
// markers the two lists share, linking references to the top-level rules
// they name, and the repeated passes that compute first sets.
//
// A table's node type derives from TRuleNode and adds its own fields; its
// kind enumeration names at least Sequence, Alternatives and Reference. What
// a table's own markers and kinds mean stays with the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/tree_notation.h"

namespace vorda::compiler {

// Repetition without an upper bound stops after this many iterations.
inline constexpr int32_t kUnboundedRepeat = 123456;

template <class Rule, class Kind>
struct TRuleNode {
  std::vector<Rule> children;  // sized once, in list order
  std::string name;
  const Rule* link = nullptr;  // the rule actually matched for this node
  Kind kind = Kind::Sequence;
  int32_t min = 1, max = 1;    // repetition bounds of a sequence
};

// Reads a definition list into the tree under `root`: one node per line, a
// node's children being the following lines one space deeper. Each node
// starts linked to itself; `readLine(node, notation, line)` then sets what
// its line says, before the node's children are counted and read. Raises
// EListIndexError when the list lacks its closing depth-0 line.
template <class Rule, class ReadLine>
void ReadRuleTree(const TStringList& lines, Rule& root, ReadLine&& readLine) {
  const TTreeNotation notation(lines);
  size_t next = 0;  // the line of the next node, shared by the whole walk
  auto read = [&](auto& self, Rule& node) -> void {
    const size_t line = next;
    notation.WarnTrailingSpace(line);
    node.link = &node;
    readLine(node, notation, line);
    const int childCount = notation.CountChildren(line);
    ++next;
    // The children are never moved after this, so links to them hold.
    node.children.resize(static_cast<size_t>(childCount));
    for (Rule& child : node.children) self(self, child);
  };
  read(read, root);
}

// Sets kind, name and bounds from the markers both lists share: "'" gives
// `quotedKind` named by the rest of the line, "[]" a sequence of 0..1, "[}"
// of 1..unbounded, "{}" of 0..unbounded (each named by the text after the
// marker), "|" alternatives named by the rest, and anything else a
// reference named by the whole text.
template <class Rule>
void ReadSharedMarker(Rule& node, std::string_view text, decltype(Rule::kind) quotedKind) {
  using Kind = decltype(Rule::kind);
  auto sequence = [&](int32_t min, int32_t max) {
    node.kind = Kind::Sequence;
    node.name = std::string(text.substr(2));
    node.min = min;
    node.max = max;
  };
  if (text.starts_with('\'')) {
    node.kind = quotedKind;
    node.name = std::string(text.substr(1));
  } else if (text.starts_with("[]")) {
    sequence(0, 1);
  } else if (text.starts_with("[}")) {
    sequence(1, kUnboundedRepeat);
  } else if (text.starts_with("{}")) {
    sequence(0, kUnboundedRepeat);
  } else if (text.starts_with('|')) {
    node.kind = Kind::Alternatives;
    node.name = std::string(text.substr(1));
  } else {
    node.kind = Kind::Reference;
    node.name = std::string(text);
  }
}

// The first top-level rule (child of `root`) named exactly `name`, or nullptr.
template <class Rule>
const Rule* FindTopLevel(const Rule& root, std::string_view name) {
  for (const Rule& rule : root.children)
    if (rule.name == name) return &rule;
  return nullptr;
}

// Links every reference in the tree to the first top-level rule of its
// name. One that names no other rule (every top-level plain word names
// itself) is a local group: its children are matched once, in order.
template <class Rule>
void Link(Rule& root) {
  using Kind = decltype(Rule::kind);
  auto link = [&root](auto& self, Rule& node) -> void {
    if (node.kind == Kind::Reference) {
      const Rule* target = FindTopLevel(root, node.name);
      if (target == nullptr || target == &node) {
        node.kind = Kind::Sequence;
        node.min = node.max = 1;
        node.link = &node;
      } else {
        node.link = target;
      }
    }
    for (Rule& child : node.children) self(self, child);
  };
  link(link, root);
}

// Repeats passes over the tree until a pass changes nothing. A pass visits
// each node's children before the node itself and lets
// `computeFirst(node)` update the node from them; it answers whether
// anything of the node grew.
template <class Rule, class ComputeFirst>
void ComputeFirstSets(Rule& root, ComputeFirst&& computeFirst) {
  auto pass = [&](auto& self, Rule& node) -> bool {
    bool grew = false;
    for (Rule& child : node.children) grew |= self(self, child);
    grew |= computeFirst(node);
    return grew;
  };
  while (pass(pass, root)) {
  }
}

}  // namespace vorda::compiler
