// The commands in the signal file. vorda rewrites the file with two text
// lines, a command letter and its argument:
//   "P" and a MIDI file name: play it once;
//   "R" and a MIDI file name: play it repeatedly;
//   "S" and an empty line: stop;
//   "X" and an empty line: exit.
// vorda ends its lines with "\r\n"; a plain "\n" is read the same, and the
// last line may lack its line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorda::midi_player {

enum class SignalAction { PlayOnce, PlayRepeatedly, Stop, Exit };

struct SignalCommand {
  SignalAction action;
  std::string fileName;  // the second line exactly, bytes as written (only for the two plays)
};

// Reads the text of the signal file. Nothing when its first line is not one
// of the four letters alone, or when a play has no file name.
std::optional<SignalCommand> ParseSignalText(std::string_view text);

}  // namespace vorda::midi_player
