// Which sound device the synthesizer plays through: one maker per kernel,
// by default the machine's SDL device. Headless runs and tests set the null
// output or one of their own before a synthesizer is made.
#pragma once

#include <functional>
#include <memory>

#include "device/audio_output.h"

namespace vorda {

using AudioOutputMaker = std::function<std::unique_ptr<device::AudioOutput>()>;

// Sets the maker; an empty function restores the default (SDL).
void SetAudioOutputMaker(AudioOutputMaker maker);
// A new output from the current maker; nullptr when it makes none (then
// starting the sound fails and everything stays silent).
std::unique_ptr<device::AudioOutput> MakeAudioOutput();

}  // namespace vorda
