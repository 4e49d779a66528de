// Hostile music sources end in an error of the compiler's own, never in a
// crash, a hang or an enormous file: huge repeat counts, loops and macros
// nested past any need, macros that grow without end, and megabytes of text.
#include <gtest/gtest.h>

#include <string>

#include "sound/mml/music_file_reading.h"

namespace vorda::test {
namespace {

std::vector<MmlDiagnostic> ErrorsOf(std::string_view source) {
  Bytes sdz;
  std::vector<MmlDiagnostic> diagnostics;
  EXPECT_FALSE(CompileMml(source, sdz, diagnostics));
  EXPECT_TRUE(sdz.empty());
  return diagnostics;
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(MmlBounds, LoopsThatWriteTooMuchStopAtTheFileSizeLimit) {
  // 65,535^3 notes would be 800 TiB of track.
  const auto found = ErrorsOf("A [[[c]65535]65535]65535");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].message, "the music is larger than 4 MiB when written out");
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[0].column, 6);  // the note being written when the limit was reached

  // A note lengthened by thousands of `^` splits into thousands of tied
  // notes; a hundred rounds of it would not fit.
  const auto longNote = ErrorsOf("A [c" + Repeat("^%65535.", 10000) + "]100");
  ASSERT_EQ(longNote.size(), 1u);
  EXPECT_EQ(longNote[0].column, 4);
  EXPECT_EQ(longNote[0].message, "the music is larger than 4 MiB when written out");
}

TEST(MmlBounds, LoopsThatWriteNothingStopAtTheStepLimit) {
  for (const char* source : {"A [[[[]65535]65535]65535]65535", "!e ; empty\nA [[[[!e !e]65535]65535]65535]65535"}) {
    const auto found = ErrorsOf(source);
    ASSERT_EQ(found.size(), 1u) << source;
    EXPECT_EQ(found[0].message, "the loops repeat too often to compile") << source;
  }
}

TEST(MmlBounds, ALargeButReasonableLoopCompiles) {
  const MusicFile music = Compile("A [c16]65535");
  EXPECT_EQ(music.tracks[0].size(), kTempoStart.size() + kChannelStart.size() + 65535u * 3 + 1);
}

TEST(MmlBounds, NestingPastThirtyTwoIsAnError) {
  // 32 loops inside each other are fine; the 33rd is reported where it opens.
  const MusicFile fine = Compile("A " + Repeat("[", 32) + "c" + Repeat("]1", 32));
  EXPECT_EQ(fine.tracks[0], FirstTrack({36, 0x11, 0x2B}));
  const auto found = ErrorsOf("A " + Repeat("[", 33) + "c" + Repeat("]1", 33));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].column, 3 + 32);
  EXPECT_EQ(found[0].message, "nested too deeply: at most 32 loops and macros inside each other");

  // Macros count with loops.
  std::string macros;
  for (int i = 0; i < 40; ++i) macros += "!m" + std::to_string(i) + " [!m" + std::to_string(i + 1) + "]1\n";
  macros += "!m40 c\nA !m0";
  const auto deepMacros = ErrorsOf(macros);
  ASSERT_EQ(deepMacros.size(), 1u);
  EXPECT_EQ(deepMacros[0].message, "nested too deeply: at most 32 loops and macros inside each other");

  // Brackets a hundred thousand deep are read without recursion.
  const auto deep = ErrorsOf("A " + Repeat("[", 100000) + "c" + Repeat("]1", 100000));
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0].message, "nested too deeply: at most 32 loops and macros inside each other");
}

TEST(MmlBounds, MacrosThatDoubleAtEachLevelEndInAnError) {
  // !m0 plays !m1 twice, ... : 2^30 notes.
  std::string source;
  for (int i = 0; i < 30; ++i) source += "!m" + std::to_string(i) + " !m" + std::to_string(i + 1) + " !m" + std::to_string(i + 1) + "\n";
  source += "!m30 c\nA !m0";
  const auto found = ErrorsOf(source);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].message, "the music is larger than 4 MiB when written out");
}

TEST(MmlBounds, TooLargeASourceIsRefusedWhole) {
  const std::string huge = "A " + std::string((size_t(1) << 20) - 1, 'c');
  const auto found = ErrorsOf(huge);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[0].column, 1);
  EXPECT_EQ(found[0].message, "the source is larger than 1 MiB");
}

TEST(MmlBounds, AMegabyteOfTextCompilesOrFailsQuickly) {
  // Just under the limit: a megabyte of sixteenth notes, and a megabyte of
  // lines that are all errors (only the first hundred are kept).
  const std::string notes = "A l16 " + std::string((size_t(1) << 20) - 8, 'c');
  EXPECT_EQ(Compile(notes).tracks[0].size(), kTempoStart.size() + kChannelStart.size() + ((size_t(1) << 20) - 8) * 3 + 1);
  std::string errors;
  while (errors.size() < (size_t(1) << 20) - 16) errors += "A v300 x ]\n";
  const auto found = ErrorsOf(errors);
  ASSERT_EQ(found.size(), 101u);
  EXPECT_EQ(found.back().message, "too many errors");
}

TEST(MmlBounds, NotesAtTheEdgesOfTheTable) {
  EXPECT_EQ(Compile("A o1 c o8 b n0 n95").tracks[0],
            FirstTrack({0, 0x11, 0x2B, 95, 0x11, 0x2B, 0, 0x11, 0x2B, 95, 0x11, 0x2B}));
  for (const char* source : {"A o1 c-", "A o8 b+", "A o8 > c", "A o1 < c", "A o8 b++++"})
    EXPECT_FALSE(ErrorsOf(source).empty()) << source;
}

}  // namespace
}  // namespace vorda::test
