// What the kernel asks of the main window: being created and laid out, its
// caption, the busy indicator, the sprites it shows and drawing them. The
// screen layer provides the window; without one (headless runs, tests)
// HeadlessWindow answers: nothing is shown, and what scripts can read about
// the window ("$windowX", "$fullScreen") reads as a window at 0,0.
#pragma once

#include <cstdint>
#include <string>

namespace vorda {

class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // Start-up: the window and its back surface are made, then laid out.
  virtual void Create() {}
  virtual void LayOut() {}
  virtual void SetCaption(const std::string& caption) { (void)caption; }
  // The busy indicator while a page loads.
  virtual void ShowBusy(bool busy) { (void)busy; }
  // A loaded page shows the window.
  virtual void Show() {}
  // Sprites: every one freed when a page stops, the display list emptied
  // before the drawn frame, and the frame drawn.
  virtual void FreeSprites() {}
  virtual void ClearDisplayList() {}
  virtual void DrawAll() {}
  virtual bool DrawingSuspended() const { return false; }
  // Whether the program is the active one (an inactive one sleeps more).
  virtual bool IsActive() const { return true; }
  virtual int32_t X() const { return 0; }
  virtual int32_t Y() const { return 0; }
  virtual bool FullScreen() const { return false; }
  virtual bool Headless() const { return true; }
};

// The window of a run without a display.
class HeadlessWindow final : public GameWindow {};

}  // namespace vorda
