// The SDL sound device. SDL converts to the hardware's format behind the
// device when it must (no format changes are allowed at open), so what we
// are handed is exactly the format asked for; a device that still answers
// another one is refused with a clear text.
#include "device/sdl_audio_output.h"

#include "platform/muted_standard_error.h"

namespace vorda::device {

SdlAudioOutput::~SdlAudioOutput() { Stop(); }

bool SdlAudioOutput::Start(const int16_t* samples, int32_t count, std::string* error) {
  Stop();
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    Stop();
    return false;
  };
  if (!samples || count <= 0) return fail("no samples to play");
  // Trying the drivers makes ALSA print its failures itself; our own
  // message says what matters.
  platform::MutedStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  subsystemStarted_ = true;

  loop_ = samples;
  loopLength_ = count;
  index_ = 0;
  played_.store(0, std::memory_order_release);

  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  if (have.freq != want.freq || have.format != want.format || have.channels != want.channels)
    return fail("SDL audio: the default device does not play mono 16-bit samples at 44,100 Hz (it offers " +
                std::to_string(have.channels) + " channels at " + std::to_string(have.freq) + " Hz)");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Stop() {
  if (device_ != 0) {
    // Closing waits for a running callback to return; after it none runs.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
  loop_ = nullptr;
  loopLength_ = 0;
}

void SDLCALL SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  int32_t count = bytes / static_cast<int32_t>(sizeof(int16_t));
  CopyLoopingSamples(output->loop_, output->loopLength_, &output->index_, reinterpret_cast<int16_t*>(stream),
                     count);
  output->played_.fetch_add(static_cast<uint32_t>(count), std::memory_order_acq_rel);
}

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace vorda::device
