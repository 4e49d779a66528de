/*
 * Holds the editor's two texts side by side: SetText fills both the field and the memo, while Type
 * and Text touch only the one the placement shows. Edit and SetText count as changes; typing and
 * losing the focus do not.
 */
#include "screen/text_editor.h"

namespace vorda {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is one break, so "a\r\nb" gives {"a", "b"}, with no empty line between them.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A text that ends with a line break has no further, empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void TextEditor::Edit(const EditorPlacement& placement) {
  placement_ = placement;
  // A single line ignores the given height: font size 12 gives 16.
  if (placement.singleLine) placement_.height = placement.fontSize + 2 * kFieldPadding;
  editing_ = true;
  ++changes_;
}

void TextEditor::SetText(const std::string& text) {
  field_ = text;
  memo_ = SplitLines(text);
  ++changes_;
}

std::string TextEditor::Text() const {
  if (placement_.singleLine) return field_;
  std::string joined;
  for (size_t i = 0; i < memo_.size(); ++i) {
    if (i > 0) joined += kLineBreak;
    joined += memo_[i];
  }
  return joined;
}

void TextEditor::Type(const std::string& text) {
  if (placement_.singleLine)
    field_ = text;
  else
    memo_ = SplitLines(text);
}

void TextEditor::LoseFocus() { editing_ = false; }

}  // namespace vorda
