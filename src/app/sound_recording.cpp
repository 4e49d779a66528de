/*
 * Keeps a recording of what a headless run's sound output plays. The recorder hands out an Output
 * that the synthesizer drives, and follows only the newest one. Output counts samples by the
 * current clock's time since Start. Capture copies the looped samples played since the last call,
 * or appends silence for the time passed while nothing plays. Start and Stop call Capture before
 * they change the loop, so each stretch is recorded with the loop that was playing then.
 */
#include "app/sound_recording.h"

#include <cmath>

#include "platform/clock.h"

namespace vorda::app {

class SoundRecorder::Output final : public device::AudioOutput {
 public:
  explicit Output(SoundRecorder& recorder) : recorder_(recorder) {}
  ~Output() override {
    // Only clear the recorder's pointer if it still follows this output; a newer output may have
    // replaced it.
    if (recorder_.output_ == this) recorder_.output_ = nullptr;
  }

  bool Start(const int16_t* samples, int32_t count, std::string*) override {
    recorder_.Capture();  // the silence up to now
    loop_ = samples;
    loopLength_ = count;
    index_ = 0;
    startMs_ = CurrentClock().NowMs();
    captured_ = 0;
    return true;
  }
  void Stop() override {
    recorder_.Capture();
    loop_ = nullptr;
  }
  uint32_t SamplesPlayed() const override {
    if (!loop_) return 0;
    double elapsed = CurrentClock().NowMs() - startMs_;
    // The sample count comes from elapsed milliseconds: after 1000 ms it equals one second's
    // worth, kAudioSampleRate samples.
    return elapsed <= 0 ? 0 : static_cast<uint32_t>(std::floor(elapsed * device::kAudioSampleRate / 1000.0));
  }

  bool Playing() const { return loop_ != nullptr; }
  // Appends what was played since the last call.
  void CaptureInto(std::vector<int16_t>& out) {
    uint32_t played = SamplesPlayed();
    auto count = static_cast<int32_t>(played - captured_);
    if (count <= 0) return;
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(count));
    device::CopyLoopingSamples(loop_, loopLength_, &index_, out.data() + at, count);
    captured_ = played;
  }

 private:
  SoundRecorder& recorder_;
  const int16_t* loop_ = nullptr;
  int32_t loopLength_ = 0;
  int32_t index_ = 0;
  double startMs_ = 0;
  uint32_t captured_ = 0;
};

std::unique_ptr<device::AudioOutput> SoundRecorder::MakeOutput() {
  auto output = std::make_unique<Output>(*this);
  output_ = output.get();
  return output;
}

void SoundRecorder::Capture() {
  double now = CurrentClock().NowMs();
  // On the first call no time has passed, so no silence is added.
  if (lastCaptureMs_ < 0) lastCaptureMs_ = now;
  if (output_ && output_->Playing()) {
    output_->CaptureInto(samples_);
  } else {
    // While nothing plays the recording holds silence, so that it keeps
    // time with the game.
    auto silence = static_cast<size_t>(std::floor((now - lastCaptureMs_) * device::kAudioSampleRate / 1000.0));
    samples_.resize(samples_.size() + silence, 0);
  }
  lastCaptureMs_ = now;
}

}  // namespace vorda::app
