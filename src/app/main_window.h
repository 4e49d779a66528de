// The main window as the user sees it: the SDL window showing the frames the
// main screen draws, its menu bar and status bar (Dear ImGui), the console,
// the profiler's results and the message boxes over the game, the dialogs
// scripts open and the loading window, the debugger in a window of its own,
// the shortcuts F1, F3, F9, Ctrl+F10 and Ctrl+F11, and the window's events
// passed on to the main screen. One exists while `vorda play` shows a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/about_window.h"
#include "app/calibration_window.h"
#include "app/console_window.h"
#include "app/debugger_window.h"
#include "app/dialog_windows.h"
#include "app/loading_window_view.h"
#include "app/load_average_window.h"
#include "app/message_box_window.h"
#include "device/sdl_display.h"
#include "device/sdl_tool_window.h"
#include "screen/main_screen.h"
#include "tools/console_log.h"
#include "tools/debugger.h"
#include "tools/message_box_queue.h"

namespace vorda {
class FrameLoop;
}

namespace vorda::app {

class MainWindow final : public FramePresenter, public tools::DebugStopHost {
 public:
  // The console and the message boxes show what the system log gives them
  // (the caller connects them to it); the frame loop waits while a box is open.
  MainWindow(MainScreen& screen, FrameLoop& loop, tools::ConsoleLog& console, tools::MessageBoxQueue& boxes);
  ~MainWindow();

  // Opens the window; false (with `error`) when there is no display.
  bool Open(bool fullScreen, std::string* error);
  // After Open: the loading window (its picture in the program folder)
  // starts the game once the kernel has started. False, with `error`, when
  // its picture cannot be read; the game then starts at once.
  bool UseLoadingWindow(const std::string& nativeProgramFolder, std::string* error);
  // Handles the events that wait, up to `waitMs` for the first; false once
  // the user closed the window.
  bool Pump(int32_t waitMs);
  // Draws the menus again over the last frame (when no frame was drawn for
  // a while, so that the menus answer the mouse).
  void RefreshUi();
  // The pixels of the whole window as shown.
  bool SaveWindowShot(const std::string& nativePath, std::string* error);
  // While input is scripted or replayed the game hears no mouse of the
  // devices over its screen (the menus still answer it).
  void IgnoreDeviceMouse() { deviceMouse_ = false; }

  // ---- FramePresenter ----
  void Present(const Surface& frame, Rect client, Rect destination) override;
  void ResizeClient(int32_t width, int32_t height) override;
  void MoveWindow(int32_t x, int32_t y) override;
  void SetCaption(const std::string& utf8Caption) override;
  bool IsActive() const override;
  void DisplaySize(int32_t& width, int32_t& height) const override;

  // The debugger that Run > Debug and Ctrl+F10 show; its stop routine waits
  // in this window.
  void SetDebugger(tools::TFormDebug& debugger);

  // ---- DebugStopHost ----
  bool WaitWhileStopped() override;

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
  void ShowDebugger();
  // Shows the debugger in its own window while it is visible.
  void PresentTools();
  void OpenWebPage();
  void ToggleFullScreen();
  bool MenusShown() const;

  MainScreen& screen_;
  FrameLoop& loop_;
  device::SdlDisplay display_;
  device::SdlToolWindow toolWindow_{display_};
  AboutWindow about_{display_, [this] { OpenWebPage(); }};
  CalibrationWindow calibration_;
  tools::ConsoleLog& consoleLog_;
  tools::MessageBoxQueue& boxes_;
  ConsoleWindow console_;
  MessageBoxWindow messageBox_;
  tools::TFormDebug* debugger_ = nullptr;
  std::optional<DebuggerWindow> debuggerWindow_;
  // Set while a script waits in the debugger: the game hears no input and
  // only the menu items that cannot run a script answer.
  bool scriptStopped_ = false;
  DialogWindows dialogs_;
  LoadingWindowView loading_;
  LoadAverageWindow loadAverage_;
  bool open_ = false;
  bool deviceMouse_ = true;
  bool quit_ = false;
  bool statusBar_ = true;
  bool fullScreen_ = false;
  bool fullScreenWanted_ = false;  // Options > Full was chosen during the frame
  int32_t menuHeight_ = 0;
  int32_t statusHeight_ = 0;
  double lastFpsTime_ = 0;
  uint32_t lastFpsFrames_ = 0;
  double framesPerSecond_ = 0;
};

}  // namespace vorda::app
