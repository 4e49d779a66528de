/*
 * Builds `TSGML` trees by scanning bytes, with a fresh `Scanner` for each read. `Element` calls
 * itself once per nesting level and shares two flags across the recursion: `ended` stops every
 * level as soon as the text runs out, and `tooDeep` records that the nesting bound stopped it. A
 * closing tag answers null with the position left on its "<". The parent treats that null as the
 * end of its children and skips past the closing tag's ">". The closing tag's name is never
 * compared with the opening one.
 */
#include "resources/tag_reader.h"

#include <cstring>

namespace vorda {
namespace {

bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDoubleByteLead(unsigned char c) { return (c >= 128 && c <= 159) || c >= 224; }

int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Scanner {
 public:
  // The text is cut at its first NUL byte. With no NUL, `find` gives npos and `min` keeps the
  // whole size.
  explicit Scanner(std::string_view text) : text_(text.substr(0, std::min(text.size(), text.find('\0')))) {}

  // Reading ends (like the end of the text) when this is set.
  bool ended = false;
  // Set when reading ended at the nesting bound.
  bool tooDeep = false;

  std::unique_ptr<TSGML> Element(size_t& pos, int depth) {
    if (depth > kMaxTagNesting) {
      ended = true;
      tooDeep = true;
      return nullptr;
    }
    // 1. To the next "<".
    while (pos < text_.size() && text_[pos] != '<') ++pos;
    if (pos >= text_.size()) {
      ended = true;
      return nullptr;
    }
    ++pos;
    // 2. A closing tag: leave the position on its "<".
    if (pos < text_.size() && text_[pos] == '/') {
      // Steps back so that the caller, not this call, consumes the closing tag.
      --pos;
      return nullptr;
    }
    // 3. The tag name.
    auto node = std::make_unique<TSGML>();
    node->offset = static_cast<int32_t>(pos - 1);
    SkipBlanks(pos);
    size_t start = pos;
    while (pos < text_.size() && IsNameByte(Byte(pos))) ++pos;
    node->tagName = std::string(text_.substr(start, pos - start));
    // 4. Attributes up to ">" or "/".
    bool open = false;
    for (;;) {
      SkipBlanks(pos);
      if (pos >= text_.size()) return End(std::move(node));
      char c = text_[pos];
      if (c == '>') {
        ++pos;
        open = true;
        break;
      }
      if (c == '/') {
        // A "/" as the last byte ends the text. Otherwise both the "/" and the byte after it are
        // stepped over.
        if (pos + 1 >= text_.size()) return End(std::move(node));
        pos += 2;
        break;
      }
      // A failed attribute leaves the node with the attributes read so far, marked as ended.
      if (!Attribute(pos, *node)) return End(std::move(node));
    }
    // 5. Children of an open, non-leaf tag, up to the next closing tag.
    if (open && !IsLeafTagName(node->tagName)) {
      // Only an open, non-leaf tag gets a child list, even an empty one. Self-closed and leaf tags
      // keep `children` absent.
      node->children.emplace();
      for (;;) {
        auto child = Element(pos, depth + 1);
        if (!child) break;
        node->children->push_back(std::move(child));
        if (ended) return node;
      }
      // A null child means either the end of the text or a closing tag, and only `ended` tells
      // them apart.
      if (ended) return node;
      while (pos < text_.size() && text_[pos] != '>') ++pos;
      if (pos >= text_.size()) return End(std::move(node));
      ++pos;
    }
    return node;
  }

 private:
  unsigned char Byte(size_t pos) const { return static_cast<unsigned char>(text_[pos]); }

  void SkipBlanks(size_t& pos) const {
    while (pos < text_.size() && IsBlank(Byte(pos))) ++pos;
  }

  std::unique_ptr<TSGML> End(std::unique_ptr<TSGML> node) {
    ended = true;
    return node;
  }

  // Reads name, skips to the quote, reads the value; false when the text ended.
  bool Attribute(size_t& pos, TSGML& node) {
    size_t start = pos;
    while (pos < text_.size()) {
      unsigned char c = Byte(pos);
      if (IsNameByte(c)) {
        ++pos;
      } else if (IsDoubleByteLead(c)) {
        // A lead byte may step past the end, so the position is clamped just below.
        pos += 2;  // the trail byte belongs to the character, whatever it is
      } else {
        break;
      }
    }
    pos = std::min(pos, text_.size());
    std::string name(text_.substr(start, pos - start));
    while (pos < text_.size() && text_[pos] != '"') ++pos;
    if (pos >= text_.size()) return false;
    ++pos;
    std::string value;
    while (pos < text_.size() && text_[pos] != '"') {
      if (text_[pos] == '%') {
        if (pos + 2 >= text_.size()) return false;
        int high = HexDigit(Byte(pos + 1)), low = HexDigit(Byte(pos + 2));
        // "%3c" gives '<'; a non-hex pair such as "%zz" gives a NUL byte, and three bytes are
        // consumed either way.
        value += (high < 0 || low < 0) ? '\0' : static_cast<char>(high * 16 + low);
        pos += 3;
      } else {
        value += text_[pos++];
      }
    }
    // The attribute is kept even when the text ends before its closing quote.
    node.attributes.push_back(name + "=" + value);
    node.attributeOffsets.push_back(static_cast<int32_t>(start));
    if (pos >= text_.size()) return false;
    ++pos;  // the closing quote
    return true;
  }

  std::string_view text_;
};

}  // namespace

std::unique_ptr<TSGML> ReadTagElement(std::string_view text, size_t& position, bool* tooDeep, bool* ended) {
  // Both flags start false for each call, so they report only this read.
  Scanner scanner(text);
  auto node = scanner.Element(position, 0);
  if (tooDeep) *tooDeep = scanner.tooDeep;
  if (ended) *ended = scanner.ended;
  return node;
}

std::unique_ptr<TSGML> ReadFirstTagElement(std::string_view text, bool* tooDeep, bool* ended) {
  size_t position = 0;
  return ReadTagElement(text, position, tooDeep, ended);
}

}  // namespace vorda
