#include "compiler/lex_rule.h"

#include <cstring>

namespace vorda::compiler {
namespace {

inline uint8_t ByteAt(const char* at, const char* end) {
  return at < end ? static_cast<uint8_t>(*at) : 0;
}

// A range bound line: "'c" gives the code of c, "$hh" the number's low byte;
// anything else gives 0, the missing bound.
uint8_t BoundOf(std::string_view text) {
  if (text.size() >= 2 && text[0] == '\'') return static_cast<uint8_t>(text[1]);
  unsigned value = 0;
  if (!text.empty() && text[0] == '$' && ParseHexCode(text.substr(1), value))
    return static_cast<uint8_t>(value & 0xFF);
  return 0;
}

class TLexReader {
 public:
  explicit TLexReader(const TStringList& lines) : notation_(lines) {}

  void Read(TLexRule& node) {
    notation_.WarnTrailingSpace(index_);
    const size_t line = index_;
    std::string_view text = notation_.Text(line);
    SetKindAndName(node, text, line);
    node.link = &node;
    const int childCount = notation_.CountChildren(line);
    ++index_;
    node.children.resize(static_cast<size_t>(childCount));
    for (TLexRule& child : node.children) Read(child);
  }

 private:
  void SetKindAndName(TLexRule& node, std::string_view text, size_t line) {
    if (text.starts_with('\'')) {
      node.kind = TLexKind::Literal;
      node.name = std::string(text.substr(1));
      if (node.name.empty()) node.first.AddAll();  // matches empty anywhere
      else node.first.Add(static_cast<uint8_t>(node.name[0]));
    } else if (text.starts_with('$')) {
      unsigned code = 0;
      ParseHexCode(text.substr(1), code);
      node.kind = TLexKind::Literal;
      node.name = std::string(1, static_cast<char>(code & 0xFF));
      node.first.Add(static_cast<uint8_t>(code & 0xFF));
    } else if (text.starts_with('-')) {
      node.kind = TLexKind::Range;
      node.name = std::string(text.substr(1));
      node.low = BoundOf(notation_.Text(line + 1));
      node.high = BoundOf(notation_.Text(line + 2));
      if (node.low == 0 || node.high == 0)
        ShowInternalError("Please Put '' or $ at the first letters of each children");
      // The byte 0 ends the text and is never matched.
      if (node.high >= 1) node.first.AddRange(node.low == 0 ? 1 : node.low, node.high);
    } else if (text.starts_with("[]")) {
      SetSequence(node, text, 0, 1);
      node.first.AddAll();
    } else if (text.starts_with("[}")) {
      SetSequence(node, text, 1, kUnboundedRepeat);
    } else if (text.starts_with("{}")) {
      SetSequence(node, text, 0, kUnboundedRepeat);
      node.first.AddAll();
    } else if (text.starts_with('|')) {
      node.kind = TLexKind::Alternatives;
      node.name = std::string(text.substr(1));
    } else {
      node.kind = TLexKind::Reference;
      node.name = std::string(text);
    }
  }

  static void SetSequence(TLexRule& node, std::string_view text, int32_t min, int32_t max) {
    node.kind = TLexKind::Sequence;
    node.name = std::string(text.substr(2));
    node.min = min;
    node.max = max;
  }

  TTreeNotation notation_;
  size_t index_ = 0;
};

// A reference takes the first top-level rule of its name. One that names no
// other rule is a local group: its children are matched once, in order.
void Link(TLexRule& node, const TLexTable& table) {
  if (node.kind == TLexKind::Reference) {
    const TLexRule* target = table.FindTopLevel(node.name);
    if (target == nullptr || target == &node) {
      node.kind = TLexKind::Sequence;
      node.min = node.max = 1;
      node.link = &node;
    } else {
      node.link = target;
    }
  }
  for (TLexRule& child : node.children) Link(child, table);
}

// One pass of the first-set computation, children before their parent;
// answers whether any set grew.
bool ComputeFirst(TLexRule& node) {
  bool grew = false;
  for (TLexRule& child : node.children) grew |= ComputeFirst(child);
  switch (node.kind) {
    case TLexKind::Alternatives:
      for (const TLexRule& child : node.children) grew |= node.first.Union(child.first);
      break;
    case TLexKind::Reference:
      grew |= node.first.Union(node.link->first);
      break;
    case TLexKind::Sequence:
      if (!node.children.empty()) grew |= node.first.Union(node.children.front().first);
      break;
    case TLexKind::Literal:
    case TLexKind::Range:
      break;
  }
  return grew;
}

const char* MatchSequence(const TLexRule& rule, const char* at, const char* end) {
  int32_t completed = 0;
  const char* cursor = at;
  while (completed < rule.max && !rule.children.empty()) {
    const char* next = cursor;
    for (const TLexRule& child : rule.children) {
      next = MatchLexRule(*child.link, next, end);
      if (next == nullptr) break;
    }
    if (next == nullptr) break;  // the failed iteration is undone
    cursor = next;
    ++completed;
  }
  return completed >= rule.min ? cursor : nullptr;
}

}  // namespace

const char* MatchLexRule(const TLexRule& rule, const char* at, const char* end) {
  switch (rule.kind) {
    case TLexKind::Literal: {
      // The text before `end` holds no NUL, so a literal holding one never
      // matches, as the byte 0 matches nothing.
      const std::string& literal = rule.name;
      if (static_cast<size_t>(end - at) < literal.size()) return nullptr;
      if (std::memcmp(at, literal.data(), literal.size()) != 0) return nullptr;
      return at + literal.size();
    }
    case TLexKind::Range: {
      const uint8_t byte = ByteAt(at, end);
      return byte != 0 && byte >= rule.low && byte <= rule.high ? at + 1 : nullptr;
    }
    case TLexKind::Alternatives:
      for (const TLexRule& child : rule.children)
        if (const char* matched = MatchLexRule(*child.link, at, end)) return matched;
      return nullptr;
    case TLexKind::Sequence:
      return MatchSequence(rule, at, end);
    case TLexKind::Reference:
      return MatchLexRule(*rule.link, at, end);
  }
  return nullptr;
}

TLexTable::TLexTable(const TStringList& lexNode) {
  TLexReader(lexNode).Read(root_);
  Link(root_, *this);
  while (ComputeFirst(root_)) {
  }
  for (size_t i = 0; i < root_.children.size(); ++i) root_.children[i].index = static_cast<int32_t>(i);
  for (const TLexRule& rule : root_.children) {
    if (rule.name == "*Stop") break;
    for (int byte = 1; byte < 256; ++byte)
      if (rule.first.Contains(static_cast<uint8_t>(byte))) candidatesByFirstByte_[byte].push_back(&rule);
  }
}

const TLexRule* TLexTable::FindTopLevel(std::string_view name) const {
  for (const TLexRule& rule : root_.children)
    if (rule.name == name) return &rule;
  return nullptr;
}

}  // namespace vorda::compiler
