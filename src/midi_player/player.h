// The player's life: it loads the sound font, opens its output (the audio
// device, or a WAV file rendered in real time), then polls the signal file a
// few times a second and obeys each new command, and checks every second
// that its parent still runs. It ends on "X", when the parent is gone, or
// when asked to end (a signal). Problems (no sound font, no audio device, a
// MIDI file that cannot be read) cost the music, never the player: each is
// one line on the standard error stream, and the commands are obeyed on.
#pragma once

#include <atomic>

#include "midi_player/command_line.h"

namespace vorda::midi_player {

// Runs until the player ends; answers the exit status: 0 for every normal
// end, 1 when the output file cannot be written.
int RunPlayer(const PlayerOptions& options, const std::atomic<bool>& endRequested);

}  // namespace vorda::midi_player
