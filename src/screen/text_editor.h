// The borderless text editor that scripts place over the game screen
// ("classes.util.TextEditor"): a single-line field or a multi-line memo,
// both in a fixed-pitch font, only one of them shown. It edits while it has
// the focus; losing the focus closes it. Texts are kept as the kernel holds
// them (Shift-JIS).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorda {

struct EditorPlacement {
  // Relative to the top-left corner of the main window's client area.
  int32_t x = 0, y = 0, width = 0, height = 0;
  std::string fontName;
  int32_t fontSize = 0;
  bool singleLine = false;
};

class TextEditor {
 public:
  // The memo's lines are joined with this when its text is read.
  static constexpr const char* kLineBreak = "\r\n";

  // Space above and below the text of the single-line field, in pixels.
  static constexpr int32_t kFieldPadding = 2;

  // Places and shows the editor with the focus. For a single line the
  // height becomes the field's: the font size (in pixels, as for the
  // sprites' text) and the padding above and below.
  void Edit(const EditorPlacement& placement);
  // Sets the text of both the field and the memo (the memo splits it into
  // lines at CR LF, LF or CR).
  void SetText(const std::string& text);
  // The visible control's text: the field's, or the memo's lines joined
  // with line breaks.
  std::string Text() const;

  // The user's side: typing into the visible control, and the focus going
  // elsewhere, which closes the editor.
  void Type(const std::string& text);
  void LoseFocus();

  // Whether the editor has the focus (a script's "isEditing").
  bool Editing() const { return editing_; }
  const EditorPlacement& Placement() const { return placement_; }
  const std::string& FieldText() const { return field_; }
  const std::vector<std::string>& MemoLines() const { return memo_; }
  // Counts the openings and the texts set by scripts, so that a view knows
  // when to take the text again.
  uint32_t Changes() const { return changes_; }

 private:
  EditorPlacement placement_;
  std::string field_;
  std::vector<std::string> memo_;
  bool editing_ = false;
  uint32_t changes_ = 0;
};

}  // namespace vorda
