// The sound device: one buffer of signed 16-bit mono samples at 44,100 Hz,
// played over and over, and a count of the samples played since the start.
// The synthesizer writes into the part of the buffer just ahead of the play
// position, which it works out from that count; nothing is queued block by
// block. Three outputs:
//   - the machine's default device through SDL (sdl_audio_output.h);
//   - a null output that counts samples on the program's clock, so that a
//     headless run on the virtual clock is deterministic;
//   - a manual output that plays only when its owner says so (offline
//     rendering, tests, benchmarks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vorda::device {

inline constexpr int32_t kAudioSampleRate = 44100;

// A device that plays one buffer of `count` signed 16-bit mono samples at
// 44,100 Hz over and over and counts the samples played since Start.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts looping samples[0..count). False, with a text in `error`, when no
  // device can be opened. The buffer stays the caller's and must live until
  // Stop.
  virtual bool Start(const int16_t* samples, int32_t count, std::string* error) = 0;
  virtual void Stop() = 0;
  // Samples played since Start: grows past `count` without wrapping at it
  // (32-bit).
  virtual uint32_t SamplesPlayed() const = 0;
};

// The machine's default device.
std::unique_ptr<AudioOutput> MakeSdlAudioOutput();
// No device: counts samples on platform/clock.h's CurrentClock() (44,100 per
// second of its time since Start), so on the virtual clock of headless runs
// it is deterministic.
std::unique_ptr<AudioOutput> MakeNullAudioOutput();

// Copies `count` samples of a looping buffer into `out`, starting at
// `*index` and wrapping at `loopLength`; leaves `*index` after the last
// sample copied. What a device does with its looping buffer, in one place.
void CopyLoopingSamples(const int16_t* loop, int32_t loopLength, int32_t* index, int16_t* out, int32_t count);

// An output that plays only when told: Play copies the next samples of the
// loop, as a device would, and advances the count. Starting it always
// succeeds (unless made to fail, for tests of a missing device).
class ManualAudioOutput final : public AudioOutput {
 public:
  ManualAudioOutput() = default;
  // An output whose Start fails with `error`.
  explicit ManualAudioOutput(std::string failure) : failure_(std::move(failure)), fails_(true) {}

  bool Start(const int16_t* samples, int32_t count, std::string* error) override;
  void Stop() override;
  uint32_t SamplesPlayed() const override { return played_; }

  // Plays the next `count` samples of the loop into `out` (which may be
  // nullptr when only time should pass). Does nothing while stopped.
  void Play(int16_t* out, int32_t count);
  // Moves the count on without reading samples.
  void Advance(uint32_t count);

  bool Started() const { return loop_ != nullptr; }
  int32_t StartCount() const { return starts_; }
  int32_t StopCount() const { return stops_; }

 private:
  std::string failure_;
  bool fails_ = false;
  const int16_t* loop_ = nullptr;
  int32_t loopLength_ = 0;
  int32_t index_ = 0;
  uint32_t played_ = 0;
  int32_t starts_ = 0;
  int32_t stops_ = 0;
};

}  // namespace vorda::device
