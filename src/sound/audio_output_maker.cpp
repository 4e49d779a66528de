// The process-wide choice of sound device.
#include "sound/audio_output_maker.h"

namespace vorda {
namespace {

AudioOutputMaker& Maker() {
  static AudioOutputMaker maker;
  return maker;
}

}  // namespace

void SetAudioOutputMaker(AudioOutputMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<device::AudioOutput> MakeAudioOutput() {
  return Maker() ? Maker()() : device::MakeSdlAudioOutput();
}

}  // namespace vorda
