// Each kernel's choice of sound device.
#include "sound/audio_output_maker.h"

#include "sound/sound_context.h"

namespace vorda {
namespace {

AudioOutputMaker& Maker() { return SoundLayer().outputMaker; }

}  // namespace

void SetAudioOutputMaker(AudioOutputMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<device::AudioOutput> MakeAudioOutput() {
  return Maker() ? Maker()() : device::MakeSdlAudioOutput();
}

}  // namespace vorda
