/*
 * Keeps the input dialog's state: opening shows it with status 0, and each answer hides it,
 * ignoring any answer that arrives while it is hidden.
 */
#include "screen/input_dialog.h"

namespace vorda {

void InputDialog::Open(const std::string* caption, const std::string* label, const std::string* text) {
  if (caption) caption_ = *caption;
  if (label) label_ = *label;
  if (text) text_ = *text;
  status_ = kOpen;
  visible_ = true;
  ++openings_;
}

void InputDialog::PressOk() {
  // A late or repeated answer to a hidden dialog cannot overwrite the status a script may already
  // have read.
  if (!visible_) return;
  status_ = kOk;
  visible_ = false;
}

void InputDialog::PressCancel() {
  if (!visible_) return;
  status_ = kCancelled;
  visible_ = false;
}

void InputDialog::Close() {
  if (!visible_) return;
  if (status_ == kOpen) status_ = kCancelled;
  visible_ = false;
}

}  // namespace vorda
