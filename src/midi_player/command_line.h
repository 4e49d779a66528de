// The command line of vorda-midi:
//   vorda-midi --signal FILE [--sound-font FILE] [--parent PID] [--output-file OUT.wav]
// The signal file is the only required option; vorda passes it and its own
// process id when it starts the player.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorda::midi_player {

struct PlayerOptions {
  std::string signalFile;
  std::string soundFont;   // empty: the default search (sound_font_search.h)
  pid_t parent = 0;        // 0: no parent to outlive
  std::string outputFile;  // empty: the audio device; else a WAV file rendered in real time
};

struct ParsedCommandLine {
  std::optional<PlayerOptions> options;  // set when the arguments were valid
  bool helpWanted = false;
  std::string error;                     // why the arguments were refused
};

// Reads the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text printed by --help and after an error.
const char* UsageText();

}  // namespace vorda::midi_player
