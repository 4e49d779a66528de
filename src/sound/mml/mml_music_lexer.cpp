/*
 * Turns the music text of one line into tokens: each command becomes a Token in program.tokens
 * whose index is appended to the given stream, and quoted texts and macro names go to
 * program.texts, referenced by index. Run reads one command at a time and, when a command reports
 * an error, skips the rest of it, so a fault gives one error and reading goes on. Numbers are
 * range-checked here. A length written with a number or % is resolved to fine units at once; one
 * written with only dots is left for the emitter to take from the current l.
 */
#include "sound/mml/mml_music_lexer.h"

#include <optional>
#include <string>

#include "sound/mml/mml_text_scanner.h"

namespace vorda::mml {
namespace {

// Semitones of the note letters a to g above the octave's C.
constexpr int32_t kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// The vibrato delay's operand counts 1/240 of a whole note.
constexpr int64_t kFinePerDelayStep = kWholeNoteFine / kVibratoDelaySteps;
// At 1/240 of a whole note per step, 255 steps are a whole note and 15/240, that is a sixteenth.
constexpr int32_t kLongestDelay = 255;

class MusicLexer {
 public:
  MusicLexer(std::string_view music, int32_t line, int32_t firstColumn, Program& program, Diagnostics& diagnostics,
             Stream& into)
      : scan_(music, line, firstColumn, diagnostics), program_(program), into_(into) {}

  void Run() {
    while (scan_.SkipSpaces()) {
      // A changed error count means this command failed; its leftovers are skipped so they are not
      // read as further commands.
      const size_t errors = scan_.ErrorCount();
      ReadCommand();
      if (scan_.ErrorCount() != errors) scan_.SkipRestOfCommand();
    }
  }

 private:
  Token& Add(TokenKind kind, SourcePlace place) {
    // The index is the size before the token is added, so it names the token added next.
    into_.push_back(static_cast<uint32_t>(program_.tokens.size()));
    Token& token = program_.tokens.emplace_back();
    token.kind = kind;
    token.place = place;
    // Callers fill the returned token at once, since a later push into tokens may move it.
    return token;
  }

  int32_t AddText(std::string text) {
    program_.texts.push_back(std::move(text));
    // The text's index, stored in a token's text field.
    return static_cast<int32_t>(program_.texts.size() - 1);
  }

  // Dots after a length. Nothing, after an error, when there are too many.
  std::optional<uint8_t> Dots(SourcePlace at) {
    int32_t dots = 0;
    while (scan_.TakeIf('.')) ++dots;
    if (dots > kMostDots) {
      scan_.Error(at, "too many dots: at most 8");
      return std::nullopt;
    }
    return static_cast<uint8_t>(dots);
  }

  // A length after a command: a divisor (4 is a quarter), or % and units,
  // then dots; or, unless `required`, only dots on the `l` length. Nothing
  // after an error.
  std::optional<Length> ReadLength(SourcePlace at, std::string_view command, bool required) {
    Length length;
    if (scan_.TakeIf('%')) {
      std::optional<int32_t> units = scan_.Number(at, "%", "a length in units", 1, kLargestUnitLength);
      std::optional<uint8_t> dots = Dots(at);
      // Both parts are read before either is checked, so a bad number and too many dots are both
      // reported.
      if (!units || !dots) return std::nullopt;
      length.useDefault = false;
      // %3 is 3 units in fine units, dotted afterwards.
      length.fine = Dotted(int64_t(*units) * kFinePerUnit, *dots);
      return length;
    }
    if (scan_.PeekDigit()) {
      std::optional<int32_t> divisor = scan_.Number(at, command, "a length", 1, kLargestDivisor);
      std::optional<uint8_t> dots = Dots(at);
      if (!divisor || !dots) return std::nullopt;
      // The whole note divided, with the dots, rounded once to a fine unit.
      const int64_t scale = int64_t(1) << *dots;
      const int64_t denominator = int64_t(*divisor) * scale;
      length.useDefault = false;
      // The dotted length is the whole note times (2 - 1/2^dots) over the divisor: "4." gives
      // scale 2 and denominator 8, so whole * 3 / 8, rounded half up once instead of rounding the
      // quarter and the eighth apart.
      length.fine = (kWholeNoteFine * (2 * scale - 1) + denominator / 2) / denominator;
      return length;
    }
    // Without a number the length only records its dots, to be taken from the l length when
    // played.
    if (required) {
      scan_.Error(at, std::string(command) + " needs a number");
      return std::nullopt;
    }
    std::optional<uint8_t> dots = Dots(at);
    if (!dots) return std::nullopt;
    length.dots = *dots;
    return length;
  }

  void Note(SourcePlace at, char letter) {
    // letter is a to g here, so the index is 0 to 6; a is 9 semitones above the octave's c.
    int32_t semitone = kLetterSemitone[letter - 'a'];
    // Signs add up: c++ is 2 above c, c+- is c, and c- in o1 falls below note 0 and is reported
    // when played.
    for (;;) {
      if (scan_.TakeIf('+') || scan_.TakeIf('#')) {
        ++semitone;
      } else if (scan_.TakeIf('-')) {
        --semitone;
      } else {
        break;
      }
    }
    std::optional<Length> length = ReadLength(at, std::string(1, letter), false);
    if (!length) return;
    Token& token = Add(TokenKind::Note, at);
    token.a = semitone;
    token.length = *length;
  }

  void NoteNumber(SourcePlace at) {
    std::optional<int32_t> number = scan_.Number(at, "n", "a note number", 0, kHighestNote);
    if (!number) return;
    Length length;
    // The length after n needs a number or %, unlike after a letter note.
    if (scan_.TakeIf(',')) {
      std::optional<Length> given = ReadLength(at, "n", true);
      if (!given) return;
      length = *given;
    }
    Token& token = Add(TokenKind::NoteNumber, at);
    token.a = *number;
    token.length = length;
  }

  void Timed(TokenKind kind, SourcePlace at, std::string_view command) {
    std::optional<Length> length = ReadLength(at, command, false);
    // Rests, ^ and } share this: an optional length or only dots.
    if (length) Add(kind, at).length = *length;
  }

  void Setting(TokenKind kind, SourcePlace at, std::string_view command, std::string_view what, int64_t low,
               int64_t high) {
    std::optional<int32_t> value = scan_.Number(at, command, what, low, high);
    if (value) Add(kind, at).a = *value;
  }

  void Text(TokenKind kind, SourcePlace at) {
    std::optional<std::string> text = scan_.QuotedText(at);
    if (text) Add(kind, at).text = AddText(std::move(*text));
  }

  void AtCommand(SourcePlace at) {
    // @ followed at once by a digit sets the tone.
    if (scan_.PeekDigit()) return Setting(TokenKind::Tone, at, "@", "the tone", 0, 111);
    // The end check keeps Take from reading past the text.
    const char which = scan_.AtEnd() ? '\0' : scan_.Take();
    switch (which) {
      case 'v': return Setting(TokenKind::SecondVolume, at, "@v", "the second volume", 0, 255);
      case 'e': return Setting(TokenKind::Envelope, at, "@e", "the envelope", 0, 15);
      case 'r': return Setting(TokenKind::EnvelopeSpeed, at, "@r", "the envelope speed", 0, 255);
      case 'd': return Setting(TokenKind::Detune, at, "@d", "the detune", -128, 127);
      case 'o': return Setting(TokenKind::OneShot, at, "@o", "the one-shot mode", 0, 1);
      case 'f': return Text(TokenKind::FileName, at);
      case '\0': scan_.Error(at, "@ needs a number"); return;
      default: scan_.Error(at, "unknown command '@" + ShowByte(which) + "'"); return;
    }
  }

  void Vibrato(SourcePlace at) {
    std::optional<int32_t> speed = scan_.Number(at, "m", "the vibrato speed", 0, 255);
    if (!speed) return;
    if (!scan_.TakeIf(',')) {
      // m0 alone switches vibrato off; any other speed needs a depth.
      if (*speed == 0) Add(TokenKind::Vibrato, at);  // m0: off, all zero
      else scan_.Error(at, "m needs a speed and a depth: m20,30");
      return;
    }
    std::optional<int32_t> depth = scan_.Number(at, "m", "the vibrato depth", 0, 255);
    if (!depth) return;
    int32_t delay = 0;
    int32_t restart = 1;
    if (scan_.TakeIf(',')) {
      // The delay may be left empty, as in m20,30,,0, to give only the restart.
      if (scan_.PeekDigit() || scan_.Peek() == '%') {
        std::optional<Length> length = ReadLength(at, "m", true);
        if (!length) return;
        // The delay is rounded half up to steps: a quarter note is 60 steps.
        const int64_t steps = (length->fine + kFinePerDelayStep / 2) / kFinePerDelayStep;
        if (steps > kLongestDelay) {
          scan_.Error(at, "the vibrato delay is at most a whole note and a sixteenth");
          return;
        }
        delay = static_cast<int32_t>(steps);
      }
      if (scan_.TakeIf(',')) {
        std::optional<int32_t> given = scan_.Number(at, "m", "the vibrato restart", 0, 1);
        if (!given) return;
        restart = *given;
      }
    }
    Token& token = Add(TokenKind::Vibrato, at);
    token.a = *speed;
    token.b = *depth;
    token.c = delay;
    token.d = restart;
  }

  void LoopEnd(SourcePlace at) {
    // A bad count still closes its loop, so that the brackets after it
    // match as written.
    int32_t count = 2;
    // A bare ] repeats twice; a count that fails to read becomes 1.
    if (scan_.PeekDigit()) count = scan_.Number(at, "]", "a repeat count", 1, 65535).value_or(1);
    Add(TokenKind::LoopEnd, at).a = count;
  }

  void MacroUse(SourcePlace at) {
    std::string_view name = scan_.Name();
    // An empty name is an error: ! must be followed at once by a name.
    if (name.empty()) {
      scan_.Error(at, "! needs a macro name");
      return;
    }
    Add(TokenKind::Macro, at).text = AddText(std::string(name));
  }

  void ReadCommand() {
    const SourcePlace at = scan_.Place();
    // Run calls this only after SkipSpaces answered that text follows; commands are
    // case-sensitive, so L is the loop point and l the default length.
    const char c = scan_.Take();
    switch (c) {
      case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': case 'g': return Note(at, c);
      case 'n': return NoteNumber(at);
      case 'r': return Timed(TokenKind::Rest, at, "r");
      case '^': return Timed(TokenKind::Extend, at, "^");
      case '}': return Timed(TokenKind::SlideEnd, at, "}");
      case '&': Add(TokenKind::Tie, at); return;
      case '>': Add(TokenKind::OctaveUp, at); return;
      case '<': Add(TokenKind::OctaveDown, at); return;
      case '[': Add(TokenKind::LoopStart, at); return;
      case '|': Add(TokenKind::LoopBreak, at); return;
      case ']': return LoopEnd(at);
      case '{': Add(TokenKind::SlideStart, at); return;
      case 'L': Add(TokenKind::LoopPoint, at); return;
      case 's': Add(TokenKind::Sync, at); return;
      case 'o': return Setting(TokenKind::Octave, at, "o", "the octave", 1, 8);
      case 'l': {
        std::optional<Length> length = ReadLength(at, "l", true);
        if (length) Add(TokenKind::DefaultLength, at).length = *length;
        return;
      }
      case 't': return Setting(TokenKind::Tempo, at, "t", "the tempo", 1, 65535);
      case 'v': return Setting(TokenKind::Volume, at, "v", "the volume", 0, 255);
      case '@': return AtCommand(at);
      case 'm': return Vibrato(at);
      case '*': return Text(TokenKind::Marker, at);
      case '!': return MacroUse(at);
      // Any other byte is reported, and Run then skips the rest of the command.
      default: scan_.Error(at, "unknown command '" + ShowByte(c) + "'"); return;
    }
  }

  TextScanner scan_;
  Program& program_;
  Stream& into_;
};

}  // namespace

// Tokens are appended to into after whatever it already holds.
void ReadMusic(std::string_view music, int32_t line, int32_t firstColumn, Program& program,
               Diagnostics& diagnostics, Stream& into) {
  MusicLexer(music, line, firstColumn, program, diagnostics, into).Run();
}

}  // namespace vorda::mml
