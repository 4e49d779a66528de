// The natives of the library's sound classes "SoundEffect", "BGM" and
// "MediaPlayer": loading and playing WAV effects and music through the
// program's synthesizer component, and MIDI files through the MIDI player.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& SoundEffectNatives();
const NativeGroup& BgmNatives();
const NativeGroup& MediaPlayerNatives();

}  // namespace vorda
