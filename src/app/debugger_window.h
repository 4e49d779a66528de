// The debugger window as the user sees it (Dear ImGui over the game): the
// auto-run switch and the stepping buttons, the source of the current line
// with its breakpoints (a click in the margin sets or clears one), the code
// listing, the stack, every live process, the collector's check, the
// resource names, and the other buttons of the debugger. What it shows and
// what the buttons do is the debugger's logic (tools/debugger.h).
#pragma once

#include "tools/debugger.h"

namespace vorda::app {

class DebuggerWindow {
 public:
  explicit DebuggerWindow(tools::TFormDebug& debugger) : debugger_(debugger) {}
  void Draw();

 private:
  void DrawControls();
  void DrawSource();
  void DrawCode();
  void DrawStack();
  void DrawProcesses();
  void DrawObjects();
  void DrawResources();

  tools::TFormDebug& debugger_;
  int32_t scrolledToLine_ = 0;  // the source line last brought into view
  std::string scrolledToPath_;
};

}  // namespace vorda::app
