// The sound calibration window: the synthesizer plays bursts of a 441 Hz
// tone around a point of its buffer that a slider moves; the listener sets
// the slider where the sound is loudest, which makes the synthesizer's
// position offset equal the output's latency. While it is open the frame
// loop runs no scripts.
#pragma once

#include <cstdint>

namespace vorda::app {

class CalibrationWindow {
 public:
  // Opens it: the output starts and the signal plays at the slider's place.
  void Show();
  bool Visible() const { return visible_; }
  // Draws it (within the window's ImGui frame) and acts on the slider and
  // the button.
  void Draw();

 private:
  bool visible_ = false;
  int32_t offset_ = 2000;
};

}  // namespace vorda::app
