// The message boxes waiting for the user: an error report that must be
// seen opens one. Boxes never block the program: the window shows the first
// waiting box over the game until the user closes it, and the frame loop
// runs no frame while one is open (the sound goes on). A burst of errors
// queues a bounded number of boxes; the rest are counted and remain in the
// console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vorda::tools {

class MessageBoxQueue {
 public:
  static constexpr size_t kMostWaiting = 10;

  // Queues a box with the text (UTF-8). The same text as the box waiting
  // last is not queued twice in a row.
  void Push(std::string_view utf8Text);
  bool Open() const { return !waiting_.empty(); }
  // The text of the box shown now (empty when none is open).
  const std::string& Current() const;
  size_t Waiting() const { return waiting_.size(); }
  // Boxes not queued because too many were waiting.
  int32_t Dropped() const { return dropped_; }
  // The user closed the box shown now: the next one (if any) shows.
  void Dismiss();
  // Closes every box.
  void DismissAll();

 private:
  std::deque<std::string> waiting_;
  int32_t dropped_ = 0;
};

}  // namespace vorda::tools
