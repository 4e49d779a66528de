// The profiler's result window (Window > Load Average), caption "測定結果":
// Start forgets what was measured and starts measuring, Stop ends the
// measurement and fills the grid; the four order buttons sort it. Pointing
// at a row says what the section measures. The grid and its orders are
// tools::TFormTimeAnaResult; this only draws them.
#pragma once

#include "tools/report/time_analyzer.h"
#include "tools/time_ana_result.h"

namespace vorda::app {

class LoadAverageWindow {
 public:
  // The analyzer (the kernel's) must outlive the window.
  explicit LoadAverageWindow(tools::TTimeAnalyzer& analyzer) : result_(analyzer) {}

  void Show() { result_.Show(); }
  bool Visible() const { return result_.Visible(); }
  // What the debugger window's "Start" and "Stop" buttons call.
  tools::Profiler& Profiler() { return result_; }
  // Draws it (within the window's ImGui frame) when it is shown.
  void Draw();

 private:
  void DrawGrid();

  tools::TFormTimeAnaResult result_;
};

}  // namespace vorda::app
