// The sound layer's part of a kernel: the Options menu's switch and the
// kind of music playing, the synthesizer component, the handles scripts
// hold for loaded effects, the sound files already reported, and which
// device the synthesizer plays through. (The MIDI player is a child of the
// program, not of a kernel: its launch state stays with the process.)
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/active_context.h"
#include "platform/ascii_case.h"
#include "sound/audio_output_maker.h"
#include "sound/sondrel.h"
#include "sound/sound_manager.h"
#include "sound/wav_loader.h"

namespace vorda {

struct SoundContext {
  static constexpr const char* kName = "sound";
  SoundState state;
  // Declared before the component, so the component (which plays through
  // an output the maker made) goes first.
  AudioOutputMaker outputMaker;
  std::unique_ptr<TSondrel> component;
  std::map<int32_t, TWavLoader*> effects;
  int32_t lastHandle = 0;
  platform::MapIgnoringAsciiCase<bool> reportedFiles;
};

inline SoundContext& SoundLayer() { return ActiveContext<SoundContext>::Get(); }

}  // namespace vorda
