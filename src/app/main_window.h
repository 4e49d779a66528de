// The main window as the user sees it: the SDL window showing the frames the
// main screen draws, its menu bar and status bar (Dear ImGui), the console,
// the profiler's results and the message boxes over the game, the shortcuts
// F1, F3, F9 and Ctrl+F11, and the window's events passed on to the main
// screen. One exists while `vorda play` shows a window.
#pragma once

#include <cstdint>
#include <string>

#include "app/calibration_window.h"
#include "app/console_window.h"
#include "app/load_average_window.h"
#include "app/message_box_window.h"
#include "device/sdl_display.h"
#include "screen/main_screen.h"
#include "tools/console_log.h"
#include "tools/message_box_queue.h"

namespace vorda {
class FrameLoop;
}

namespace vorda::app {

class MainWindow final : public FramePresenter {
 public:
  // The console and the message boxes show what the system log gives them
  // (the caller connects them to it); the frame loop waits while a box is open.
  MainWindow(MainScreen& screen, FrameLoop& loop, tools::ConsoleLog& console, tools::MessageBoxQueue& boxes);

  // Opens the window; false (with `error`) when there is no display.
  bool Open(bool fullScreen, std::string* error);
  // Handles the events that wait, up to `waitMs` for the first; false once
  // the user closed the window.
  bool Pump(int32_t waitMs);
  // Draws the menus again over the last frame (when no frame was drawn for
  // a while, so that the menus answer the mouse).
  void RefreshUi();
  // The pixels of the whole window as shown.
  bool SaveWindowShot(const std::string& nativePath, std::string* error);

  // ---- FramePresenter ----
  void Present(const Surface& frame, Rect client, Rect destination) override;
  void ResizeClient(int32_t width, int32_t height) override;
  void MoveWindow(int32_t x, int32_t y) override;
  void SetCaption(const std::string& utf8Caption) override;
  bool IsActive() const override;
  void DisplaySize(int32_t& width, int32_t& height) const override;

  // Whether the sound calibration window is open (the frame loop then runs
  // no scripts).
  bool Calibrating() const { return calibration_.Visible(); }
  // The profiler's Start and Stop (stop and show the results), for the
  // debugger window's buttons.
  tools::Profiler& Profiler() { return loadAverage_.Profiler(); }

 private:
  void DrawUi();
  void DrawMenus();
  void DrawStatusBar();
  void DrawErrorCount();
  void KeyDown(int32_t key, bool ctrl);
  void TogglePause();
  void RunFromTheStart();
  void OpenHelp();

  MainScreen& screen_;
  FrameLoop& loop_;
  device::SdlDisplay display_;
  CalibrationWindow calibration_;
  tools::ConsoleLog& consoleLog_;
  tools::MessageBoxQueue& boxes_;
  ConsoleWindow console_;
  MessageBoxWindow messageBox_;
  LoadAverageWindow loadAverage_;
  bool open_ = false;
  bool quit_ = false;
  bool statusBar_ = true;
  bool fullScreen_ = false;
  int32_t menuHeight_ = 0;
  int32_t statusHeight_ = 0;
  double lastFpsTime_ = 0;
  uint32_t lastFpsFrames_ = 0;
  double framesPerSecond_ = 0;
};

}  // namespace vorda::app
