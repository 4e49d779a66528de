// Starting and ending the MIDI player program, vorda-midi. It is started
// once, at start-up, detached from the kernel: in a session of its own, with
// no window, its standard input and output on /dev/null and none of the
// kernel's other files open, given the signal file (midi_signal.h) and the
// kernel's process id, so that it also ends by itself when the kernel is
// gone. It is started directly (posix_spawn), never through a shell. A
// missing program costs the MIDI music and nothing else.
//
// A process-wide switch, off until the kernel turns it on, keeps headless
// runs and tests from starting the player.
#pragma once

#include <optional>
#include <string>

namespace vorda {

void SetMidiPlayerEnabled(bool enabled);
bool MidiPlayerEnabled();

// Where vorda-midi is for a vorda in `executableFolder`: beside it (the
// installed layout, PREFIX/bin), else in the build tree (src/midi_player
// beside src/app). Nothing when neither holds an executable file.
std::optional<std::string> FindMidiPlayerProgram(const std::string& executableFolder);

// Starts the player found beside the running program. Does nothing (and
// answers false) while the switch is off, when the program is missing, or
// while a player this process started still runs. A signal file left from
// an earlier run is removed first, so that its last command (an "X" above
// all) does not reach the new player. Answers whether a player was started.
bool StartMidiPlayer();
// The same with the program named.
bool StartMidiPlayer(const std::string& program);

// True while a player this process started still runs.
bool MidiPlayerRunning();

// Sends "X" to a player this process started; nothing otherwise.
void StopMidiPlayer();

}  // namespace vorda
