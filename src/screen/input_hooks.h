// What the input natives need to know from the layers above, set by them at
// start-up (never included from here): whether the page runs in design mode
// and whether keys read as released while the program is inactive (the
// project parameter "deactivation_disablekey"), from the kernel; whether
// the program is the active one, where the game screen's client area lies
// on the screen, and full screen with its centring offsets, from the main
// window. Unset hooks answer: not design mode, active, windowed at (0, 0).
#pragma once

#include <functional>

#include "screen/geometry.h"

namespace vorda {

struct InputHooks {
  std::function<bool()> designMode;
  bool keysOffWhileInactive = false;
  std::function<bool()> applicationActive;
  std::function<bool()> fullScreen;
  // The top-left corner of the window's client area in screen coordinates.
  std::function<Point()> clientOrigin;
  // Where the game screen starts on the display in full screen.
  std::function<Point()> centringOffset;
  // Display pixels per game pixel in full screen (1 when not set).
  std::function<int32_t()> fullScreenScale;
  // Told of every mouse event the main screen gets (a recording listens):
  // 'd' down and 'm' move with the position on the game screen and the
  // buttons held, 'u' up with the buttons released.
  std::function<void(char kind, int32_t x, int32_t y, bool left, bool right)> mouseHeard;

  bool DesignMode() const { return designMode && designMode(); }
  bool ApplicationActive() const { return !applicationActive || applicationActive(); }
  bool FullScreen() const { return fullScreen && fullScreen(); }
  // Where the game screen's (0, 0) is on the screen.
  Point ScreenOrigin() const;
  // A point of the game screen on the screen, and back (the cursor).
  Point ToScreen(Point game) const;
  Point ToGame(Point screen) const;
};

InputHooks& CurrentInputHooks();

}  // namespace vorda
