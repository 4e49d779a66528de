// The errors of the music language: each fault reported with its message at
// the line and column of the command at fault, all of them in source order,
// each once, and nothing written when there is one.
#include <gtest/gtest.h>

#include <string>

#include "sound/mml/music_file_reading.h"

namespace vorda::test {
namespace {

using namespace std::string_view_literals;

// Compiles a source that must fail and returns what it reported. A source that compiles fails the
// calling test here, yet its empty diagnostics are still returned, so the caller's own size check
// fails as well.
std::vector<MmlDiagnostic> ErrorsOf(std::string_view source) {
  // Starts non-empty on purpose: only then does the empty check below prove that a failed compile
  // clears the output instead of leaving it untouched.
  Bytes sdz = {1, 2, 3};
  std::vector<MmlDiagnostic> diagnostics;
  EXPECT_FALSE(CompileMml(source, sdz, diagnostics)) << source;
  EXPECT_TRUE(sdz.empty()) << source;
  return diagnostics;
}

// Each diagnostic becomes line:column: message and a newline, the same form Compile in
// music_file_reading.h prints. No diagnostics give an empty string, so comparing the result with a
// literal checks the count, the order and the text at once.
std::string Show(const std::vector<MmlDiagnostic>& diagnostics) {
  std::string shown;
  for (const auto& d : diagnostics)
    shown += std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.message + "\n";
  return shown;
}

// A source that must give exactly one diagnostic. Line and column are 1-based and point at the
// command, not at its number: in "A c v300" column 5 is the v.
struct ErrorCase {
  std::string_view source;
  int line, column;
  const char* message;
};

TEST(MmlErrors, EachFaultIsReportedWhereItIs) {
  // The places follow set rules. A bad repeat count is reported at its closing bracket: "A [c]0"
  // gives column 5, and the 0 is column 6. An octave fault is reported at the > or < that leaves
  // the range: column 9 in "A o8 [c >]2". In "A c\nB d\n\tv" the tab counts as one column, so the
  // v is column 2. In "A c\r\nA v300" the carriage return and line feed end one line together.
  const ErrorCase cases[] = {
      // Numbers out of range, at the command's first character.
      {"A c v300", 1, 5, "the volume must be 0 to 255"},
      {"A v99999999999999999999999", 1, 3, "the volume must be 0 to 255"},
      {"A o9", 1, 3, "the octave must be 1 to 8"},
      {"A o0", 1, 3, "the octave must be 1 to 8"},
      {"A t0", 1, 3, "the tempo must be 1 to 65535"},
      {"A t65536", 1, 3, "the tempo must be 1 to 65535"},
      {"A @112", 1, 3, "the tone must be 0 to 111"},
      {"A @e16", 1, 3, "the envelope must be 0 to 15"},
      {"A @r256", 1, 3, "the envelope speed must be 0 to 255"},
      {"A @d-129", 1, 3, "the detune must be -128 to 127"},
      {"A @v256", 1, 3, "the second volume must be 0 to 255"},
      {"A @o2", 1, 3, "the one-shot mode must be 0 to 1"},
      {"A n96", 1, 3, "a note number must be 0 to 95"},
      {"A m256,1", 1, 3, "the vibrato speed must be 0 to 255"},
      {"A m1,256", 1, 3, "the vibrato depth must be 0 to 255"},
      {"A m1,2,8,2", 1, 3, "the vibrato restart must be 0 to 1"},
      {"A c1025", 1, 3, "a length must be 1 to 1024"},
      {"A c0", 1, 3, "a length must be 1 to 1024"},
      {"A l%0", 1, 3, "a length in units must be 1 to 65535"},
      {"A r%65536", 1, 3, "a length in units must be 1 to 65535"},
      {"A [c]0", 1, 5, "a repeat count must be 1 to 65535"},
      {"A c.........", 1, 3, "too many dots: at most 8"},
      // Missing numbers.
      {"A v", 1, 3, "v needs a number"},
      {"A c l", 1, 5, "l needs a number"},
      {"A n", 1, 3, "n needs a number"},
      {"A n3,", 1, 3, "n needs a number"},
      {"A @", 1, 3, "@ needs a number"},
      {"A @e", 1, 3, "@e needs a number"},
      {"A c%", 1, 3, "% needs a number"},
      // Notes and octaves out of range, found as the music is played out.
      {"A o8 b+", 1, 6, "note out of range: o1 c to o8 b"},
      {"A o1 c-", 1, 6, "note out of range: o1 c to o8 b"},
      {"A o8 [c >]2", 1, 9, "octave out of range: o1 to o8"},
      {"A o1 {c <c}4", 1, 9, "octave out of range: o1 to o8"},
      {"A o8 {c b+}4", 1, 9, "note out of range: o1 c to o8 b"},
      // Unknown commands.
      {"A C", 1, 3, "unknown command 'C'"},
      {"A c x", 1, 5, "unknown command 'x'"},
      {"A @x", 1, 3, "unknown command '@x'"},
      {"A \x01", 1, 3, "unknown command '\\x01'"},
      {"A c\xE3", 1, 4, "unknown command '\\xE3'"},
      // Ties and extensions.
      {"A ^8", 1, 3, "^ must follow a note, a rest or a slide"},
      {"A [c]^8", 1, 6, "^ must follow a note, a rest or a slide"},
      {"A c&r", 1, 4, "& must be followed by a note or a slide"},
      {"A c& s", 1, 4, "& must be followed by a note or a slide"},
      {"A c d&", 1, 6, "& must be followed by a note or a slide"},
      // Loops.
      {"A [c", 1, 3, "[ is never closed"},
      {"A c]", 1, 4, "] without ["},
      {"A c|", 1, 4, "| outside a loop"},
      {"A [c|d|e]", 1, 7, "a loop has one | at most"},
      {"A [L c]2", 1, 4, "L must be outside loops"},
      {"A L c L d", 1, 7, "a channel has one L"},
      {"A c L v10", 1, 5, "nothing after L takes time"},
      // Slides.
      {"A {c}4", 1, 3, "a slide is two notes in { }"},
      {"A {c d e}4", 1, 3, "a slide is two notes in { }"},
      {"A {c8 d}", 1, 4, "write the slide's length after }"},
      {"A {c v1 d}", 1, 6, "only notes and octave changes go inside { }"},
      {"A {c d", 1, 3, "{ is never closed"},
      {"A c}", 1, 4, "} without {"},
      {"A {c >c}1.", 1, 3, "a slide lasts at most %65535"},
      // Vibrato.
      {"A m20", 1, 3, "m needs a speed and a depth: m20,30"},
      {"A m20,30,1.", 1, 3, "the vibrato delay is at most a whole note and a sixteenth"},
      // Texts.
      {"A *hi", 1, 3, "a text is written in double quotes"},
      {"A @f\"hi", 1, 3, "the text is never closed"},
      {"A *\"a\0b\""sv, 1, 3, "a text may not hold a zero byte"},
      // Macros.
      {"A !", 1, 3, "! needs a macro name"},
      {"A !nope", 1, 3, "no macro named !nope"},
      {"!a c !a\nA !a", 1, 6, "macro !a uses itself"},
      {"!a !b\n!b !a\nA !a", 2, 4, "macro !a uses itself"},
      {"!a c\n!a d", 2, 1, "macro !a is defined twice"},
      {"!a-b c", 1, 3, "a space must follow the macro's name"},
      // Lines.
      {"x c", 1, 1, "a music line starts with channel letters A to J"},
      {"K c", 1, 1, "a music line starts with channel letters A to J"},
      {"Acde", 1, 2, "a space must follow the channel letters"},
      {"AK c", 1, 2, "a space must follow the channel letters"},
      {"ABA c", 1, 3, "channel A is named twice"},
      {"; a comment\n  c", 2, 3, "a line that starts with a space continues the line above, but there is none"},
      // Directives.
      {"#tempo 3", 1, 1, "unknown directive #tempo"},
      {"#version", 1, 1, "#version needs a number"},
      {"#version 1\n#version 2", 2, 1, "#version is given twice"},
      {"#version 12 x", 1, 1, "unexpected text after #version"},
      {"#version 2147483648", 1, 1, "the version must be 0 to 2147483647"},
      {"#wave 95 1", 1, 1, "waveform 95 is noise and cannot be defined"},
      {"#wave 96 1", 1, 1, "the waveform must be 0 to 95"},
      {"#wave 3 1 2 3", 1, 1, "#wave needs a waveform number and 32 values"},
      {"#wave 3 1 2 x", 1, 1, "unexpected text after #wave"},
      {"#wave 3 256", 1, 1, "a wave value must be 0 to 255"},
      {"#envelope 16 1", 1, 1, "the envelope must be 0 to 15"},
      {"#envelope 1 16", 1, 1, "an envelope level must be 0 to 15"},
      {"#envelope 1", 1, 1, "#envelope needs an envelope number and 1 to 32 levels"},
      {"#envelope 1 1\n#envelope 1 2", 2, 1, "envelope 1 is defined twice"},
      {"#sample 95 \"a.wav\"", 1, 1, "the sample slot must be 96 to 111"},
      {"#sample 96", 1, 1, "#sample needs a slot number and a file name in double quotes"},
      {"#sample 96 \"\"", 1, 1, "#sample needs a slot number and a file name in double quotes"},
      {"#sample 96 \"a.wav\"\n#sample 96 \"b.wav\"", 2, 1, "sample slot 96 is loaded twice"},
      // Places on later lines, after tabs and a byte-order mark.
      {"A c\nB d\n\tv", 3, 2, "v needs a number"},
      {"\xEF\xBB\xBF" "A v300", 1, 3, "the volume must be 0 to 255"},
      {"A c\r\nA v300", 2, 3, "the volume must be 0 to 255"},
  };
  // ASSERT_EQ returns from the whole test. A case with no diagnostic or with several stops every
  // case after it, and Show lists what that case did report.
  for (const ErrorCase& c : cases) {
    const std::vector<MmlDiagnostic> found = ErrorsOf(c.source);
    ASSERT_EQ(found.size(), 1u) << c.source << "\n" << Show(found);
    EXPECT_EQ(found[0].line, c.line) << c.source;
    EXPECT_EQ(found[0].column, c.column) << c.source;
    EXPECT_EQ(found[0].message, c.message) << c.source;
  }
}

// The columns trace as follows. In "A o8 b+ [o1 c-]3" the b is column 6 and the c inside the loop
// is column 13. In "AB v300" the v is column 4, after both channel letters. In "C c]" the ] is
// column 4.
TEST(MmlErrors, AllErrorsComeInSourceOrderEachOnce) {
  // Line 1's note is found out of range only when the music is played out,
  // after the lines were read; it still comes first. A line shared by two
  // channels and a loop round met twice report their faults once.
  const std::vector<MmlDiagnostic> found = ErrorsOf(
      "A o8 b+ [o1 c-]3\n"
      "AB v300\n"
      "C c]\n");
  ASSERT_EQ(found.size(), 4u) << Show(found);
  EXPECT_EQ(Show(found),
            "1:6: note out of range: o1 c to o8 b\n"
            "1:13: note out of range: o1 c to o8 b\n"
            "2:4: the volume must be 0 to 255\n"
            "3:4: ] without [\n");
}

TEST(MmlErrors, ManyErrorsStopAtAHundredAndSaySo) {
  std::string source;
  for (int i = 0; i < 150; ++i) source += "A v300\n";
  const std::vector<MmlDiagnostic> found = ErrorsOf(source);
  ASSERT_EQ(found.size(), 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(found[i].line, i + 1);
  EXPECT_EQ(found[100].line, 101);
  EXPECT_EQ(found[100].message, "too many errors");
}

TEST(MmlErrors, ReadingGoesOnAfterAFault) {
  // A fault leaves its command out; the next faults are still found, and a
  // bad repeat count still closes its loop.
  const std::vector<MmlDiagnostic> found = ErrorsOf("A [c]0 v300 ] {c d e}4 *\"x\n#wave 3\nA c&");
  EXPECT_EQ(Show(found),
            "1:5: a repeat count must be 1 to 65535\n"
            "1:8: the volume must be 0 to 255\n"
            "1:13: ] without [\n"
            "1:15: a slide is two notes in { }\n"
            "1:24: the text is never closed\n"
            "2:1: #wave needs a waveform number and 32 values\n"
            "3:4: & must be followed by a note or a slide\n");
}

// Columns count characters as an editor does: a double-byte Shift-JIS
// character is one, on every kind of line end, and a byte-order mark is
// not one.
TEST(MmlErrors, ColumnsCountCharacters) {
  EXPECT_EQ(Show(ErrorsOf("A *\"\x83\x68\x83\x8C\x83\x7E\" x\n"
                          "B c ; \x83\x5C\x83\x74\x83\x67\r\n"
                          "C @f\"\x95\x5C\" v300\r"
                          "D c x")),
            "1:10: unknown command 'x'\n"
            "3:9: the volume must be 0 to 255\n"
            "4:5: unknown command 'x'\n");
  // With the byte-order mark first, the v is still column 3, as it is without the mark.
  EXPECT_EQ(Show(ErrorsOf("\xEF\xBB\xBF" "A v300")), "1:3: the volume must be 0 to 255\n");
}

}  // namespace
}  // namespace vorda::test
