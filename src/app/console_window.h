// The console window (Window > Console, Ctrl+F11): the lines scripts
// printed and the errors reported, newest last, errors in red with their
// file:line:column. It follows the newest line while the user has not
// scrolled up; Clear empties it, Copy puts every line on the clipboard.
#pragma once

#include <cstdint>

#include "tools/console_log.h"

namespace vorda::app {

class ConsoleWindow {
 public:
  explicit ConsoleWindow(tools::ConsoleLog& log) : log_(log) {}

  void Show() { visible_ = true; }
  void Toggle() { visible_ = !visible_; }
  bool Visible() const { return visible_; }
  // Draws it (within the window's ImGui frame) when it is shown.
  void Draw();

 private:
  tools::ConsoleLog& log_;
  bool visible_ = false;
  bool errorsOnly_ = false;
  uint64_t shownRevision_ = 0;
};

}  // namespace vorda::app
