#include "resources/tag_text_reader.h"

#include "resources/tag_reader.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

bool IsWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t WordEnd(std::string_view text, size_t from) {
  while (from < text.size() && IsWordByte(text[from])) ++from;
  return from;
}

// The next "<" ... ">" at or after `from` (a tag may hold further "<"):
// its start and the position just past its ">"; false when there is none.
bool FindTag(std::string_view text, size_t from, size_t& start, size_t& end) {
  start = text.find('<', from);
  if (start == std::string_view::npos) return false;
  size_t close = text.find('>', start);
  if (close == std::string_view::npos) return false;
  end = close + 1;
  return true;
}

// Attributes: each `word="value"` with no quote inside the value, scanning
// from left to right as a pattern search would.
void ReadAttributes(std::string_view tag, size_t from, TSGML& node) {
  size_t i = from;
  while (i < tag.size()) {
    size_t wordEnd = WordEnd(tag, i);
    if (wordEnd + 1 < tag.size() && tag[wordEnd] == '=' && tag[wordEnd + 1] == '"') {
      size_t close = tag.find('"', wordEnd + 2);
      if (close == std::string_view::npos) return;
      std::string_view value = tag.substr(wordEnd + 2, close - wordEnd - 2);
      node.SetAttribute(tag.substr(i, wordEnd - i), UnescapeTagText(UnescapeTagText(value)));
      i = close + 1;
    } else {
      // No match can start inside this word run either.
      i = wordEnd > i ? wordEnd : i + 1;
    }
  }
}

std::unique_ptr<TSGML> ReadNode(std::string_view text, size_t& position, int depth) {
  size_t start = 0, end = 0;
  if (depth > kMaxTagNesting || !FindTag(text, position, start, end)) throw ETagError(tools::Translate("Tag Error"));
  std::string_view tag = text.substr(start, end - start);
  position = end;
  bool selfClosed = tag.size() >= 2 && tag[tag.size() - 2] == '/';

  auto node = std::make_unique<TSGML>();
  size_t nameEnd = WordEnd(tag, 1);
  node->tagName = std::string(tag.substr(1, nameEnd - 1));
  ReadAttributes(tag, nameEnd, *node);
  if (selfClosed || IsLeafTagName(node->tagName)) return node;

  node->children.emplace();
  for (;;) {
    size_t childStart = 0, childEnd = 0;
    if (!FindTag(text, position, childStart, childEnd)) {
      tools::ReportError(tools::Translate("invalid Tag : ") + std::string(text.substr(position)), nullptr, true);
      return node;
    }
    node->texts.push_back(UnescapeTagText(text.substr(position, childStart - position)));
    if (text.substr(childStart, 2) == "</") {
      position = childEnd;
      return node;
    }
    position = childStart;
    node->children->push_back(ReadNode(text, position, depth + 1));
  }
}

}  // namespace

std::unique_ptr<TSGML> ReadTagText(std::string_view text, size_t& position) { return ReadNode(text, position, 0); }

}  // namespace vorda
