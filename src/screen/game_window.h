// What the kernel asks of the main window: being created and laid out, its
// caption, the busy indicator, the sprites it shows and drawing them, and
// what scripts read about it. MainScreen (main_screen.h) is the window's
// logic, drawing into memory; the app's window shows what it draws.
// HeadlessWindow answers for a kernel that draws nothing at all (tests of
// the kernel alone): nothing is shown, and the window reads as one at 0,0.
// It keeps the caption start-up gave it.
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
  // Page loading clears it for execute mode and sets it for design mode:
  // whether the window's size sets the script's screen size.
  virtual void SetFollowWindowSize(bool follow) { (void)follow; }
};

// A window that shows and draws nothing; its caption is kept, to be read.
class HeadlessWindow final : public GameWindow {
 public:
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

}  // namespace vorda
