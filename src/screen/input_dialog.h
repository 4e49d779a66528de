// The text input dialog ("InputBox"): a caption, a label, one edit field and
// the buttons OK and Cancel. Scripts open it and poll its status on later
// frames; it never blocks. Texts are kept as the kernel holds them
// (Shift-JIS); whoever shows the dialog converts them.
#pragma once

#include <cstdint>
#include <string>

namespace vorda {

class InputDialog {
 public:
  // The status a script reads: open until the user answers.
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kOk = 1;
  static constexpr int32_t kCancelled = 2;  // Cancel, or closed any other way

  // Shows the dialog (status 0). Each text given replaces the caption, the
  // label or the edit text; one left out keeps what the last opening set.
  void Open(const std::string* caption, const std::string* label, const std::string* text);

  // The user's answers. Each closes the dialog; OK and Cancel set their
  // status, any other close sets "cancelled" only while nothing was answered.
  void PressOk();
  void PressCancel();
  void Close();
  // The user typed: the edit field now holds `text`.
  void Type(const std::string& text) { text_ = text; }

  bool Visible() const { return visible_; }
  int32_t Status() const { return status_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Label() const { return label_; }
  const std::string& Text() const { return text_; }
  // Counts the openings, so that a view knows when to take the texts again.
  uint32_t Openings() const { return openings_; }

 private:
  std::string caption_ = "Input";
  std::string label_ = "Input Strings:";
  std::string text_;
  int32_t status_ = kOpen;
  bool visible_ = false;
  uint32_t openings_ = 0;
};

}  // namespace vorda
