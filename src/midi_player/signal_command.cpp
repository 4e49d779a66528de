/*
 * Reads the signal file's text by splitting off its first two lines with NextLine and mapping the
 * first line's single letter to a SignalCommand. Anything after the second line is ignored, and a
 * carriage return ending a line is dropped, so "\r\n" and "\n" endings parse alike.
 */
#include "midi_player/signal_command.h"

namespace vorda::midi_player {
namespace {

// The line starting at `start` without its "\n" or "\r\n"; `start` moves
// past it.
std::string_view NextLine(std::string_view text, size_t& start) {
  if (start >= text.size()) return {};
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  // With no final newline, start lands one past the end, and the next call's size check then
  // answers an empty line, as for "X" written alone.
  start = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<SignalCommand> ParseSignalText(std::string_view text) {
  size_t position = 0;
  std::string_view letter = NextLine(text, position);
  std::string_view argument = NextLine(text, position);
  if (letter.size() != 1) return std::nullopt;
  switch (letter[0]) {
    case 'P':
    case 'R':
      if (argument.empty()) return std::nullopt;
      return SignalCommand{letter[0] == 'P' ? SignalAction::PlayOnce : SignalAction::PlayRepeatedly,
                           std::string(argument)};
    case 'S':
      return SignalCommand{SignalAction::Stop, ""};
    case 'X':
      return SignalCommand{SignalAction::Exit, ""};
    default:
      return std::nullopt;
  }
}

}  // namespace vorda::midi_player
