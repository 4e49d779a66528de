// The display of a headless run in full screen: it shows nothing, but has a
// size, so that the game is centred on it and the mouse's positions are
// taken back by the centring offsets as on a real display.
#pragma once

#include "screen/main_screen.h"

namespace vorda {

class HeadlessDisplay final : public FramePresenter {
 public:
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;

  void Present(const Surface&, Rect, Rect) override {}
  void ResizeClient(int32_t, int32_t) override {}
  void MoveWindow(int32_t, int32_t) override {}
  void SetCaption(const std::string&) override {}
  bool IsActive() const override { return true; }
  void DisplaySize(int32_t& width, int32_t& height) const override {
    width = kWidth;
    height = kHeight;
  }
};

}  // namespace vorda
