/*
 * Splits a source into lines and sends each one on by its first byte. Comments are dropped, '#'
 * lines go to the directive reader and '!' starts a macro. A channel letter starts a channel line,
 * and a line beginning with a space or tab continues the last music line. The reader remembers
 * which channels or which macro the last music line was for, so a continuation's tokens land in
 * the same place. After a faulty line that state becomes Ignored, so its continuations are passed
 * over quietly. ReadMusic turns the music text itself into tokens.
 */
#include "sound/mml/mml_source_reader.h"

#include <array>
#include <string>

#include "sound/mml/mml_directives.h"
#include "sound/mml/mml_music_lexer.h"
#include "sound/mml/mml_text_scanner.h"

namespace vorda::mml {
namespace {

// With ten channels this accepts 'A' through 'J'; lower-case letters are not channel letters.
bool IsChannelLetter(char c) { return c >= 'A' && c < 'A' + kChannelCount; }

class SourceReader {
 public:
  SourceReader(Program& program, Diagnostics& diagnostics) : program_(program), diagnostics_(diagnostics) {}

  // Only the first byte decides. Empty, comment and directive lines return without touching
  // holder_, so such a line between a music line and its continuation does not cut the
  // continuation off.
  void Line(std::string_view text, int32_t line) {
    if (text.empty()) return;
    const char first = text[0];
    if (first == ';') return;
    if (first == '#') return ReadDirective(text, line, program_, diagnostics_);
    if (first == '!') return MacroDefinition(text, line);
    if (first == ' ' || first == '\t') return Continuation(text, line);
    if (IsChannelLetter(first)) return ChannelLine(text, line);
    diagnostics_.Error({line, 1}, "a music line starts with channel letters A to J");
    holder_ = Holder::Ignored;
  }

 private:
  // What a line that starts with a space continues: the channels or the
  // macro of the last music line, nothing yet, or a line that had an error
  // (its continuations are left unread without more errors).
  enum class Holder { None, Channels, Macro, Ignored };

  // Reads the run of channel letters. For example "AC c4" names channels 0 and 2, and " c4" goes
  // to the music lexer starting at column 3. A repeated letter is reported, but the line is still
  // read.
  void ChannelLine(std::string_view text, int32_t line) {
    std::array<bool, kChannelCount> named{};
    size_t pos = 0;
    while (pos < text.size() && IsChannelLetter(text[pos])) {
      const int channel = text[pos] - 'A';
      if (named[channel]) {
        diagnostics_.Error({line, static_cast<int32_t>(pos) + 1},
                           std::string("channel ") + text[pos] + " is named twice");
      }
      named[channel] = true;
      ++pos;
    }
    // A line of letters only ("AB") is accepted: it selects the channels with no music, so the
    // continuations below it feed them.
    if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != ';') {
      diagnostics_.Error({line, static_cast<int32_t>(pos) + 1}, "a space must follow the channel letters");
      holder_ = Holder::Ignored;
      return;
    }
    channels_ = named;
    holder_ = Holder::Channels;
    AddMusic(text.substr(pos), line, static_cast<int32_t>(pos) + 1);
  }

  // The macro's body is the rest of this line plus its continuations. holder_ is set to Ignored
  // first, so every early return leaves the continuations unread; only a new, well-formed name
  // switches it to Macro. With a duplicate name the first definition stays.
  void MacroDefinition(std::string_view text, int32_t line) {
    TextScanner scan(text, line, 1, diagnostics_);
    const SourcePlace at = scan.Place();
    scan.Take();  // '!'
    const std::string name(scan.Name());
    holder_ = Holder::Ignored;
    if (name.empty()) {
      diagnostics_.Error(at, "! needs a macro name");
      return;
    }
    if (!scan.AtEnd() && scan.Peek() != ' ' && scan.Peek() != '\t' && scan.Peek() != ';') {
      diagnostics_.Error(scan.Place(), "a space must follow the macro's name");
      return;
    }
    if (program_.macroIndex.count(name)) {
      diagnostics_.Error(at, "macro !" + name + " is defined twice");
      return;
    }
    // The index of the new macro in program_.macros, also stored under its name in macroIndex;
    // AddMusic appends to it while holder_ is Macro.
    macro_ = static_cast<int32_t>(program_.macros.size());
    program_.macroIndex.emplace(name, macro_);
    program_.macros.push_back({name, at, {}});
    holder_ = Holder::Macro;
    // The body starts right after '!' and the name. For "!riff c8", bodyStart is 5 and the body "
    // c8" starts at column 6.
    const size_t bodyStart = 1 + name.size();
    AddMusic(text.substr(bodyStart), line, static_cast<int32_t>(bodyStart) + 1);
  }

  // Blank and comment-only lines return before holder_ is checked, so they never raise the "no
  // line above" error.
  void Continuation(std::string_view text, int32_t line) {
    TextScanner scan(text, line, 1, diagnostics_);
    if (!scan.SkipSpaces() || holder_ == Holder::Ignored) return;  // blank, a comment, or after an error
    if (holder_ == Holder::None) {
      diagnostics_.Error(scan.Place(), "a line that starts with a space continues the line above, but there is none");
      holder_ = Holder::Ignored;
      return;
    }
    // The whole line, leading spaces included, goes to the lexer from column 1, so the columns in
    // its messages match the source.
    AddMusic(text, line, 1);
  }

  // Macro music goes straight into the macro's body. Channel music is read once into a temporary
  // stream, and its token indexes are appended to each named channel, so the channels of one line
  // share the same entries in Program::tokens.
  void AddMusic(std::string_view music, int32_t line, int32_t firstColumn) {
    if (holder_ == Holder::Macro) {
      ReadMusic(music, line, firstColumn, program_, diagnostics_, program_.macros[macro_].body);
      return;
    }
    Stream tokens;
    ReadMusic(music, line, firstColumn, program_, diagnostics_, tokens);
    for (int channel = 0; channel < kChannelCount; ++channel)
      if (channels_[channel]) program_.channels[channel].insert(program_.channels[channel].end(), tokens.begin(), tokens.end());
  }

  Program& program_;
  Diagnostics& diagnostics_;
  Holder holder_ = Holder::None;
  std::array<bool, kChannelCount> channels_{};
  // -1 until a macro is defined; read only while holder_ is Macro.
  int32_t macro_ = -1;
};

}  // namespace

// A source over kLargestSource gives an empty Program and one error; otherwise every line is read,
// even after errors, so all faults are reported in one pass.
Program ReadSource(std::string_view source, Diagnostics& diagnostics) {
  Program program;
  if (source.size() > kLargestSource) {
    diagnostics.Error({1, 1}, "the source is larger than 1 MiB");
    return program;
  }
  // A byte-order mark that some editors write before UTF-8 text.
  size_t pos = source.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  SourceReader reader(program, diagnostics);
  int32_t line = 1;
  // pos can equal source.size() after a final line break, so a last empty line is still passed to
  // Line, which ignores it; an empty source gives one empty line.
  while (pos <= source.size()) {
    size_t end = source.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = source.size();
    reader.Line(source.substr(pos, end - pos), line);
    // The last line has no break after it. Leaving here keeps source[end] below from reading at
    // size().
    if (end == source.size()) break;
    // "\r\n", "\n" and "\r" each end a line.
    pos = end + (source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n' ? 2 : 1);
    ++line;
  }
  return program;
}

}  // namespace vorda::mml
