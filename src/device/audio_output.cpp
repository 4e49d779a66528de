// The outputs that need no sound card: the null output counting time and
// the manual output that plays when its owner says so.
#include "device/audio_output.h"

#include <cmath>
#include <cstring>

#include "platform/clock.h"

namespace vorda::device {

void CopyLoopingSamples(const int16_t* loop, int32_t loopLength, int32_t* index, int16_t* out, int32_t count) {
  int32_t at = *index;
  while (count > 0) {
    int32_t run = loopLength - at;
    if (run > count) run = count;
    if (out) {
      std::memcpy(out, loop + at, sizeof(int16_t) * static_cast<size_t>(run));
      out += run;
    }
    at += run;
    if (at == loopLength) at = 0;
    count -= run;
  }
  *index = at;
}

namespace {

// Counts 44,100 samples per second of the current clock since Start.
class NullAudioOutput final : public AudioOutput {
 public:
  bool Start(const int16_t*, int32_t, std::string*) override {
    startMs_ = CurrentClock().NowMs();
    started_ = true;
    return true;
  }
  void Stop() override { started_ = false; }
  uint32_t SamplesPlayed() const override {
    if (!started_) return 0;
    double elapsed = CurrentClock().NowMs() - startMs_;
    if (elapsed <= 0) return 0;
    // The count is 32-bit and wraps like a device's.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::floor(elapsed * kAudioSampleRate / 1000.0)));
  }

 private:
  double startMs_ = 0;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

bool ManualAudioOutput::Start(const int16_t* samples, int32_t count, std::string* error) {
  ++starts_;
  if (fails_ || !samples || count <= 0) {
    if (error) *error = fails_ ? failure_ : "no samples to play";
    return false;
  }
  loop_ = samples;
  loopLength_ = count;
  index_ = 0;
  played_ = 0;
  return true;
}

void ManualAudioOutput::Stop() {
  ++stops_;
  loop_ = nullptr;
  loopLength_ = 0;
}

void ManualAudioOutput::Play(int16_t* out, int32_t count) {
  if (!loop_ || count <= 0) return;
  CopyLoopingSamples(loop_, loopLength_, &index_, out, count);
  played_ += static_cast<uint32_t>(count);
}

void ManualAudioOutput::Advance(uint32_t count) {
  if (!loop_) return;
  index_ = static_cast<int32_t>((static_cast<uint64_t>(index_) + count) % static_cast<uint64_t>(loopLength_));
  played_ += count;
}

}  // namespace vorda::device
