/*
 * Parses vorda-midi's arguments into PlayerOptions, stopping at the first problem.
 * ParseCommandLine reads each option name and its value in turn; --help ends parsing at once,
 * while an unknown name, a missing or empty value, or a bad process id sets the error and leaves
 * the options unset. UsageText holds the help text.
 */
#include "midi_player/command_line.h"

#include <charconv>

namespace vorda::midi_player {
namespace {

// A process id: decimal digits only, positive, within pid_t.
std::optional<pid_t> ParsePid(const std::string& text) {
  pid_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Refused: a parse error or a value too big for pid_t, trailing text ("12x" stops at 'x'), and
  // zero or negatives ("-5" parses but fails value <= 0).
  if (error != std::errc() || stop != end || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

const char* UsageText() {
  return "Usage: vorda-midi --signal FILE [--sound-font FILE] [--parent PID] [--output-file OUT.wav]\n"
         "Plays MIDI music for vorda. It watches the signal FILE and obeys the command\n"
         "written in it: two lines, a letter and a MIDI file name:\n"
         "  P NAME  play NAME once        R NAME  play NAME repeatedly\n"
         "  S       stop                  X       exit\n"
         "Options:\n"
         "  --signal FILE         the signal file to watch (required)\n"
         "  --sound-font FILE     the General MIDI sound font (default: VORDA_SOUND_FONT,\n"
         "                        else the first of the system's GM sound fonts)\n"
         "  --parent PID          exit when the process PID has ended\n"
         "  --output-file OUT.wav write the music to a WAV file, in real time, instead\n"
         "                        of the audio device\n"
         "  --help                print this help and exit\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  PlayerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // --help counts only if reached before an error: "--bogus --help" reports the unknown
    // argument.
    if (name == "--help") {
      parsed.helpWanted = true;
      return parsed;
    }
    if (name != "--signal" && name != "--sound-font" && name != "--parent" && name != "--output-file") {
      parsed.error = "unknown argument '" + name + "'";
      return parsed;
    }
    // An option with nothing after it, such as a lone "--signal", is refused here.
    if (i + 1 >= arguments.size()) {
      parsed.error = name + " needs a value";
      return parsed;
    }
    // The ++i consumes the value, so the loop's own ++i moves on to the next option name.
    const std::string& value = arguments[++i];
    if (name == "--parent") {
      std::optional<pid_t> pid = ParsePid(value);
      if (!pid) {
        parsed.error = "--parent needs a process id, not '" + value + "'";
        return parsed;
      }
      options.parent = *pid;
    } else if (value.empty()) {
      parsed.error = name + " needs a file name";
      return parsed;
    } else if (name == "--signal") {
      options.signalFile = value;
    } else if (name == "--sound-font") {
      options.soundFont = value;
    } else {
      options.outputFile = value;
    }
  }
  // Checked after the loop, so --signal may come anywhere.
  if (options.signalFile.empty()) {
    parsed.error = "--signal FILE is required";
    return parsed;
  }
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace vorda::midi_player
