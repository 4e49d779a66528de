// The program's sound as scripts and the menus reach it: the synthesizer
// component (one for each kernel, made at start-up), the Options menu's
// sound switch, what kind of music plays (synthesized or MIDI), and the
// handles scripts hold for loaded sound effects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/sondrel.h"

namespace vorda {

enum class MusicMode : int32_t { None = 0, Synthesized = 1, Midi = 2 };

struct SoundState {
  bool enabled = true;  // the Options menu's "Sound"; effects and music play only while on
  MusicMode musicMode = MusicMode::None;
  bool midiRepeat = false;  // the last repeat flag given with music
};
SoundState& Sound();

// The component; nullptr before start-up made one (the natives then do
// nothing).
TSondrel* SoundComponent();
// Makes the component (over the kernel's audio output maker) as the
// main window sets it up: a buffer of 44,100 samples and an effect delay of
// 1,000 samples. Replaces and frees an earlier one.
TSondrel& MakeSoundComponent();
// Frees the component and forgets every effect handle.
void FreeSoundComponent();

// One tick of the component (its timer, the frame loop, printed lines, long
// work); nothing without one.
void TickSound();

// "MediaPlayer" stop: the music stops (the MIDI player's too) and the mode
// becomes None.
void StopMusicAndMidi();
// The Options menu's switch: off also stops the music.
void SetSoundEnabled(bool enabled);

// A sound file that is missing or cannot be read is reported once per file
// in a run (a game may ask for it every frame): true the first time it is
// asked for that file (a kernel path, letter case ignored).
bool FirstReportOfSoundFile(const std::string& kernelPath);

// Loaded effects as scripts hold them: a non-zero number per sound.
int32_t HandleOfEffect(TWavLoader* sound);
TWavLoader* EffectOfHandle(int32_t handle);
void ForgetEffectHandle(int32_t handle);

}  // namespace vorda
