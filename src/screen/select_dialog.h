// The selection dialog ("SelectBox"): a caption, a message and up to four
// buttons tagged 1 to 4. Buttons 1 and 2 are always shown; 3 and 4 only
// when their caption is not "null". Scripts open it and poll its status on
// later frames: 0 while open, the tag of the button pressed, or -1 when it
// was closed without a button. Texts are kept as the kernel holds them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorda {

class SelectDialog {
 public:
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kClosed = -1;
  static constexpr int32_t kButtons = 4;

  // Shows the dialog (status 0) with the message, the caption and the four
  // buttons' captions.
  void Open(const std::string& message, const std::string& caption, const std::array<std::string, kButtons>& buttons);

  // The user pressed the button with this tag (1 to 4; a hidden button or
  // another number is not there to press). It closes the dialog.
  void Press(int32_t tag);
  // Closed without a button (the close box, Escape): -1 while unanswered.
  void Close();

  bool Visible() const { return visible_; }
  int32_t Status() const { return status_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Message() const { return message_; }
  // Button `tag` (1 to 4).
  const std::string& ButtonCaption(int32_t tag) const { return buttons_[static_cast<size_t>(tag - 1)]; }
  bool ButtonVisible(int32_t tag) const { return shown_[static_cast<size_t>(tag - 1)]; }
  uint32_t Openings() const { return openings_; }

 private:
  std::string caption_ = "Confirm";
  std::string message_;
  std::array<std::string, kButtons> buttons_{"&Yes", "&No", "", ""};
  std::array<bool, kButtons> shown_{true, true, false, false};
  int32_t status_ = kOpen;
  bool visible_ = false;
  uint32_t openings_ = 0;
};

}  // namespace vorda
