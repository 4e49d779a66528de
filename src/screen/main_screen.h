// The main window's logic, whatever shows it: the back surface each frame
// is drawn on, the display list of sprites, the three drawing methods, the
// busy indicator, the window's globals kept in step with the script's
// ("$screenWidth", "$windowX", ...), mouse presses and moves turned into
// calls on the script objects under the pointer, full-screen centring, and
// the natives of the class "Window". A FramePresenter (the app's SDL
// window) shows each drawn frame; without one the frame stays in memory,
// which is how headless runs take screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/natives/native_groups.h"
#include "screen/game_window.h"
#include "screen/geometry.h"
#include "screen/letter_box.h"
#include "screen/surface.h"

namespace vorda {

class TSpriteList;

// Shows a drawn frame: the client rectangle of the back surface, at the
// destination given (the window's client area, or the centred rectangle
// in full screen).
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void Present(const Surface& frame, Rect client, Rect destination) = 0;
  // The window's client size and place changed by a script.
  virtual void ResizeClient(int32_t width, int32_t height) = 0;
  virtual void MoveWindow(int32_t x, int32_t y) = 0;
  virtual void SetCaption(const std::string& utf8Caption) = 0;
  virtual bool IsActive() const = 0;
  // The size of the display (for full screen).
  virtual void DisplaySize(int32_t& width, int32_t& height) const = 0;
};

// What the main screen needs from the kernel above it, which implements it.
// Without a host the kernel reads as not ready and nothing runs.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual bool KernelReady() = 0;
  virtual bool NoPageRunning() = 0;
  virtual bool DesignMode() = 0;
  virtual bool Booting() = 0;
  // One idle call of the frame loop, run at once (a drag of the mouse).
  virtual void RunIdleCall() = 0;
};

enum class DrawMethod : int32_t { A = 1, B = 2, C = 3 };

class MainScreen : public GameWindow {
 public:
  MainScreen();
  ~MainScreen() override;

  void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
  void SetHost(ScreenHost* host) { host_ = host; }
  // One step of the design view, after a click or a drag in design mode
  // (the kernel sets it; nothing otherwise).
  void SetDesignStep(std::function<void()> step) { designStep_ = std::move(step); }
  // Full screen (Options > Full, or the start): the game is shown 1:1 in
  // the middle of the display and "$fullScreen" says so; leaving it drops
  // the centring.
  void SetFullScreen(bool fullScreen);
  // Scaled full screen ("fit": the project's "fullScreenScale", a script's
  // Window.setFullScreenScale, the View menu): the game is scaled by the
  // largest whole number that fits the display, letter-boxed; else 1:1.
  void SetFullScreenScaleFit(bool fit);
  bool FullScreenScaleFit() const { return scaleFit_; }
  // Display pixels per game pixel: 1 unless scaled in full screen.
  int32_t FullScreenScale() const { return box_.scale; }

  // ---- GameWindow ----
  void Create() override;
  void LayOut() override;
  void SetCaption(const std::string& caption) override;
  void ShowBusy(bool busy) override;
  void Show() override {}
  void FreeSprites() override;
  void ClearDisplayList() override;
  void DrawAll() override;
  bool DrawingSuspended() const override { return drawingSuspended_; }
  bool IsActive() const override;
  int32_t X() const override { return windowX_; }
  int32_t Y() const override { return windowY_; }
  bool FullScreen() const override { return fullScreen_; }
  void SetFollowWindowSize(bool follow) override { followWindowSize_ = follow; }

  // ---- what the window (or a test) tells it ----
  // The client area was resized by the user (drawing height: without the
  // status bar).
  void Resized(int32_t clientWidth, int32_t drawingHeight);
  void Moved(int32_t x, int32_t y);
  // Mouse events in client coordinates (in full screen: display
  // coordinates; the centring offsets and the scale are taken off here).
  void MouseDown(int32_t x, int32_t y, bool left, bool right);
  void MouseMove(int32_t x, int32_t y, bool left, bool right);
  void MouseUp(bool leftReleased, bool rightReleased);
  // The one-second timer's duty after start-up, and the 200 ms timer's.
  void SecondTick();
  void FifthSecondTick();
  // Whether the right button was released without a drag in design mode
  // (where the object menu pops up); cleared when read.
  bool TakeObjectMenuRequest();

  // ---- the drawing method (menu and "_n_setDrawMode") ----
  DrawMethod Method() const { return method_; }
  void SetMethod(DrawMethod method) { method_ = method; }

  // ---- state ----
  Surface& BackSurface() { return back_; }
  const Surface& BackSurface() const { return back_; }
  TSpriteList& DisplayList() { return *displayList_; }
  int32_t ClientWidth() const { return clientWidth_; }
  int32_t DrawingHeight() const { return drawingHeight_; }
  bool FollowWindowSize() const { return followWindowSize_; }
  Point CentringOffset() const { return box_.offset; }
  // Where a point of the game screen is in the mouse events' coordinates.
  Point EventPosition(Point game) const;
  uint32_t BusyCounter() const { return busyCounter_; }

  // Saves the client rectangle of the last drawn frame (PNG or BMP by
  // extension); answers whether written.
  bool SaveScreenshot(const std::string& nativePath, std::string* error = nullptr) const;
  // A hash of the client area's pixels as last drawn: the same picture, the
  // same number.
  uint32_t FrameHash() const;

  // Sets the client size and drawing height as a script does (the window
  // follows through the presenter).
  void SetClientSize(int32_t width, int32_t height);
  void SetWindowPosition(int32_t x, int32_t y);

 private:
  void AdjustBackSurface();
  void KeepScreenGlobals();
  void ComputeCentring();
  Rect GameArea() const;
  void Present();
  uint32_t BackgroundColor() const;

  FramePresenter* presenter_ = nullptr;
  // The host's answer, false without a host.
  bool Asks(bool (ScreenHost::*question)()) const { return host_ && (host_->*question)(); }

  ScreenHost* host_ = nullptr;
  std::function<void()> designStep_;
  Surface back_;
  TSpriteList* displayList_;
  DrawMethod method_ = DrawMethod::A;
  bool fullScreen_ = false;
  bool followWindowSize_ = true;
  bool drawingSuspended_ = false;
  bool busyShown_ = false;
  bool resizing_ = false;
  uint32_t busyCounter_ = 0;
  uint32_t borderFills_ = 0;
  int32_t clientWidth_ = 800;
  int32_t drawingHeight_ = 600;
  int32_t windowX_ = 0;
  int32_t windowY_ = 0;
  bool scaleFit_ = false;
  LetterBox box_;  // where the game is on the display in full screen
  // The mouse as last seen.
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool rightPressed_ = false;
  bool objectMenuRequest_ = false;
  Point lastMouse_;
  Point press_;
  double lastMoveTime_ = 0;
};

// The main screen of the running program (set by start-up), or nullptr;
// the "Window" natives act on it.
MainScreen* CurrentMainScreen();
void SetCurrentMainScreen(MainScreen* screen);

// The natives of the class "Window": _n_setSize, _n_setPos, _n_setDrawMode.
const NativeGroup& WindowNatives();

}  // namespace vorda
