// The message box the player shows over the game when an error must be
// seen (a page that does not compile, a failed load): the report's text
// with its file:line:column, a button that copies the text, and OK. It
// never blocks the program: the frame loop runs no frame while it is open,
// and the sound goes on.
#pragma once

#include "tools/message_box_queue.h"

namespace vorda::app {

class MessageBoxWindow {
 public:
  explicit MessageBoxWindow(tools::MessageBoxQueue& queue) : queue_(queue) {}

  // Draws the waiting box, if any (within the window's ImGui frame).
  void Draw();

 private:
  tools::MessageBoxQueue& queue_;
};

}  // namespace vorda::app
