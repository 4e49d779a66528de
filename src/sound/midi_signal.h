// The kernel's side of MIDI music: the MIDI player program (vorda-midi,
// started by midi_player_launch.h) watches one small file, the signal file,
// and obeys the command written in it. The kernel only ever rewrites that
// file; it never waits for the player or reads anything from it.
//
// The file holds two lines, each ended by "\r\n": a command letter and its
// argument. "P" with a file name plays it once, "R" with a file name plays
// it repeatedly, "S" with an empty line stops, "X" with an empty line makes
// the player exit.
#pragma once

#include <string>

namespace vorda {

inline constexpr char kMidiPlayOnce = 'P';
inline constexpr char kMidiPlayRepeatedly = 'R';
inline constexpr char kMidiStop = 'S';
inline constexpr char kMidiExit = 'X';

// The signal file (native path): "kernel/sig" in the folder the kernel
// writes into, which is the program folder unless that is read-only
// (WritableFolder in resources/paths.h).
std::string MidiSignalFile();

// Rewrites the signal file with `command` and `argument` (for "P" and "R"
// the native path of the MIDI file, best absolute: the player resolves a
// relative one against its own working folder). The new text is written
// beside the file and renamed over it, so the player never reads half a
// command; the "kernel" folder is made when missing.
//
// Failures are not reported: music is never worth an error. A letter other
// than the four is not sent. An argument
// holding a line break or a NUL byte cannot be written in the two-line
// layout (the player would read a different name), so it is not sent.
// Answers whether the file was written.
bool WriteMidiSignal(char command, const std::string& argument);

}  // namespace vorda
