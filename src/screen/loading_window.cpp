#include "screen/loading_window.h"

#include <algorithm>

namespace vorda {

void LoadingWindow::Use(int32_t pictureWidth, int32_t pictureHeight) {
  inUse_ = true;
  width_ = pictureWidth;
  height_ = pictureHeight;
}

void LoadingWindow::Show(double nowMs) {
  if (!inUse_ || closedForGood_) return;
  shownAt_ = nowMs;
  timerEnabled_ = true;
  visible_ = true;
  barWidth_ = 0;
}

void LoadingWindow::Step(double nowMs) {
  if (!timerEnabled_ || (hooks_.quitting && hooks_.quitting())) return;
  double elapsed = nowMs - shownAt_;
  if (elapsed < kMinimumShowMs) {
    auto reach = static_cast<int32_t>(std::max(0.0, elapsed) * width_ / kMinimumShowMs);
    barWidth_ = std::max(barWidth_, std::min(reach, width_));
    return;
  }
  // The two seconds are over: the game starts once the kernel can run it.
  if (hooks_.kernelReady && !hooks_.kernelReady()) return;
  if (hooks_.switchAutoRunOn) hooks_.switchAutoRunOn();
  timerEnabled_ = false;
  visible_ = false;
}

// The timer goes on unseen: a window closed in its first two seconds would
// otherwise never start the game.
void LoadingWindow::Close() {
  closedForGood_ = true;
  visible_ = false;
}

}  // namespace vorda
