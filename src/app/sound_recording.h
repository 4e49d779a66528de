// What a headless run's sound would have sounded like: an output that
// counts samples on the program's (virtual) clock as the null output does,
// and, each time it is asked, copies what it played since the last time
// into a recording (silence while stopped). `vorda play --headless
// --record-sound FILE.wav` saves it, so a game's music and effects can be
// checked without a sound card.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/audio_output.h"

namespace vorda::app {

class SoundRecorder {
 public:
  // A new output whose playing is recorded here (the synthesizer owns it;
  // the recorder follows the newest one).
  std::unique_ptr<device::AudioOutput> MakeOutput();
  // Copies what the output played up to now.
  void Capture();
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  class Output;
  friend class Output;

  Output* output_ = nullptr;
  std::vector<int16_t> samples_;
  double lastCaptureMs_ = -1;
};

}  // namespace vorda::app
