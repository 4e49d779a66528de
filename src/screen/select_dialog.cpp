#include "screen/select_dialog.h"

namespace vorda {

void SelectDialog::Open(const std::string& message, const std::string& caption,
                        const std::array<std::string, kButtons>& buttons) {
  message_ = message;
  caption_ = caption;
  buttons_ = buttons;
  // The first two buttons are always there; the others only when named.
  shown_ = {true, true, buttons[2] != "null", buttons[3] != "null"};
  status_ = kOpen;
  visible_ = true;
  ++openings_;
}

void SelectDialog::Press(int32_t tag) {
  if (!visible_ || tag < 1 || tag > kButtons || !ButtonVisible(tag)) return;
  status_ = tag;
  visible_ = false;
}

void SelectDialog::Close() {
  if (!visible_) return;
  if (status_ == kOpen) status_ = kClosed;
  visible_ = false;
}

}  // namespace vorda
