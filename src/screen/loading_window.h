// The loading window: a small borderless picture with "Now Loading....."
// centred on the main window while the kernel starts, and again after a
// run-time error. It is the switch that starts the game: it stays at least
// two seconds, drawing a progress bar along the bottom of its picture, and
// once that time is over and the kernel is ready it switches auto-run on and
// hides itself.
//
// This is the window's logic, driven by timer steps with the time in ms
// (every 100 ms, and once per printed line); the app shows it. Only a
// player with a window uses one: headless, auto-run is switched on at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorda {

struct LoadingBarColour {
  static constexpr uint8_t kRed = 0xA3, kGreen = 0xE0, kBlue = 0xD0;
};

// What the window asks of the kernel, set when it is wired.
struct LoadingWindowHooks {
  std::function<bool()> kernelReady;
  std::function<bool()> quitting;
  std::function<void()> switchAutoRunOn;
};

class LoadingWindow {
 public:
  static constexpr double kMinimumShowMs = 2000;
  static constexpr double kTimerIntervalMs = 100;
  static constexpr int32_t kBarHeight = 4;

  // The player has a window, and with it this window (false: headless).
  void Use(int32_t pictureWidth, int32_t pictureHeight);
  bool InUse() const { return inUse_; }
  LoadingWindowHooks& Hooks() { return hooks_; }

  // Shows it, remembers when, and starts the timer. A window closed for
  // good stays closed.
  void Show(double nowMs);
  // One timer step (see the header comment).
  void Step(double nowMs);
  // The user closed it: closed for good, never shown again. A timer still
  // running goes on, so the game still starts.
  void Close();

  void SetCaption(const std::string& caption) { caption_ = caption; }
  const std::string& Caption() const { return caption_; }
  bool Visible() const { return visible_; }
  bool TimerEnabled() const { return timerEnabled_; }
  bool ClosedForGood() const { return closedForGood_; }
  int32_t PictureWidth() const { return width_; }
  int32_t PictureHeight() const { return height_; }
  // How far the bar reaches from the picture's left edge, in pixels; it
  // grows with the steps and the pixels it filled stay filled.
  int32_t BarWidth() const { return barWidth_; }

 private:
  LoadingWindowHooks hooks_;
  bool inUse_ = false;
  int32_t width_ = 0, height_ = 0;
  std::string caption_;
  double shownAt_ = 0;
  bool visible_ = false;
  bool timerEnabled_ = false;
  bool closedForGood_ = false;
  int32_t barWidth_ = 0;
};

}  // namespace vorda
