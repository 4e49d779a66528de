/*
 * Keeps a bounded first-in, first-out queue of box texts. Push skips a repeat of the last text and
 * counts overflow in dropped_, and that count resets once the queue empties.
 */
#include "tools/message_box_queue.h"

namespace vorda::tools {

void MessageBoxQueue::Push(std::string_view utf8Text) {
  if (!waiting_.empty() && waiting_.back() == utf8Text) return;
  if (waiting_.size() >= kMostWaiting) {
    ++dropped_;
    return;
  }
  waiting_.emplace_back(utf8Text);
}

const std::string& MessageBoxQueue::Current() const {
  // A static empty string lets Current return a reference when nothing waits.
  static const std::string none;
  return waiting_.empty() ? none : waiting_.front();
}

void MessageBoxQueue::Dismiss() {
  if (!waiting_.empty()) waiting_.pop_front();
  if (waiting_.empty()) dropped_ = 0;
}

void MessageBoxQueue::DismissAll() {
  waiting_.clear();
  dropped_ = 0;
}

}  // namespace vorda::tools
