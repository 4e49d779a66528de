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

// Every byte value: what a rule that may match empty can begin with.
void AddEveryByte(TFirst& first) { first.AddRange(0, 255); }

// What a node can begin with before linking: a literal its first byte, a
// range its bytes (never 0, which ends the text), and an empty literal or a
// group that may match nothing any byte. The other kinds take theirs from
// what they match.
void SetFirstAtReading(TLexRule& node) {
  switch (node.kind) {
    case TLexKind::Literal:
      if (node.name.empty()) AddEveryByte(node.first);
      else node.first.Add(static_cast<uint8_t>(node.name[0]));
      break;
    case TLexKind::Range:
      if (node.high >= 1) node.first.AddRange(node.low == 0 ? 1 : node.low, node.high);
      break;
    case TLexKind::Sequence:
      if (node.min == 0) AddEveryByte(node.first);
      break;
    case TLexKind::Alternatives:
    case TLexKind::Reference:
      break;
  }
}

// Sets what a line of the lexical list says: the shared markers, where a
// quote begins a literal, and this list's own "$hh" literal (one byte, the
// number's low byte) and "-" range, whose bounds are the next two lines.
void ReadLexLine(TLexRule& node, const TTreeNotation& notation, size_t line) {
  const std::string_view text = notation.Text(line);
  if (text.starts_with('$')) {
    unsigned code = 0;
    ParseHexCode(text.substr(1), code);
    node.kind = TLexKind::Literal;
    node.name = std::string(1, static_cast<char>(code & 0xFF));
  } else if (text.starts_with('-')) {
    node.kind = TLexKind::Range;
    node.name = std::string(text.substr(1));
    node.low = BoundOf(notation.Text(line + 1));
    node.high = BoundOf(notation.Text(line + 2));
    if (node.low == 0 || node.high == 0)
      ShowInternalError("Please Put '' or $ at the first letters of each children");
  } else {
    ReadSharedMarker(node, text, TLexKind::Literal);
  }
  SetFirstAtReading(node);
}

// Widens a node's first set by what its children and its link can begin
// with; answers whether it grew.
bool ComputeFirst(TLexRule& node) {
  switch (node.kind) {
    case TLexKind::Alternatives: {
      bool grew = false;
      for (const TLexRule& child : node.children) grew |= node.first.Union(child.first);
      return grew;
    }
    case TLexKind::Reference:
      return node.first.Union(node.link->first);
    case TLexKind::Sequence:
      return !node.children.empty() && node.first.Union(node.children.front().first);
    case TLexKind::Literal:
    case TLexKind::Range:
      return false;
  }
  return false;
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
  ReadRuleTree(lexNode, root_, ReadLexLine);
  Link(root_);
  ComputeFirstSets(root_, ComputeFirst);
  for (size_t i = 0; i < root_.children.size(); ++i) root_.children[i].index = static_cast<int32_t>(i);
  for (const TLexRule& rule : root_.children) {
    if (rule.name == "*Stop") break;
    for (int byte = 1; byte < 256; ++byte)
      if (rule.first.Contains(static_cast<uint8_t>(byte))) candidatesByFirstByte_[byte].push_back(&rule);
  }
}

}  // namespace vorda::compiler
