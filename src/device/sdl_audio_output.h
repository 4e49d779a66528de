// The machine's default sound device through SDL: opened mono, signed
// 16-bit in the machine's byte order, 44,100 Hz; SDL's audio thread copies
// the looping buffer at its own index and counts the samples it has taken.
// The callback takes no lock, allocates nothing and never waits on the main
// thread: the synthesizer only ever writes samples the device is not about
// to play.
#pragma once

#include <SDL.h>

#include <atomic>

#include "device/audio_output.h"

namespace vorda::device {

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Start(const int16_t* samples, int32_t count, std::string* error) override;
  void Stop() override;
  uint32_t SamplesPlayed() const override { return played_.load(std::memory_order_acquire); }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  // Written before the device is unpaused and after it is closed only, so
  // the callback sees them fixed.
  const int16_t* loop_ = nullptr;
  int32_t loopLength_ = 0;
  int32_t index_ = 0;  // the callback's own
  std::atomic<uint32_t> played_{0};
};

}  // namespace vorda::device
