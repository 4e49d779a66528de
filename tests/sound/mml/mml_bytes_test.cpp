// What music text compiles to, byte for byte: every command of the music
// file, lengths and their rounding, ties, long notes split, loops written
// out, endless loops as jumps, macros, definitions and the file's header.
#include <gtest/gtest.h>

#include "sound/mml/music_file_reading.h"

namespace vorda::test {
namespace {

// A note or rest command: the byte, then the length in units (little-endian).
Bytes Note(int note, int units) { return {uint8_t(note), uint8_t(units & 0xFF), uint8_t(units >> 8)}; }
Bytes Rest(int units) { return Note('c', units); }
Bytes Jump(int32_t offset) {
  const auto bits = static_cast<uint32_t>(offset);
  return {'h', uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}
const Bytes kTie = {'i'};

constexpr int kQuarter = 11025;  // a whole note is 44,100 units
constexpr int kC4 = 36;          // o4 c

struct BytesCase {
  const char* music;  // written for channel A
  Bytes expected;     // channel A's track between its start and its end byte
};

TEST(MmlBytes, EachCommandCompilesToItsBytes) {
  const BytesCase cases[] = {
      // Notes: the octave's C plus the letter's semitones, accidentals, octaves.
      {"c", Note(kC4, kQuarter)},
      {"d e f g a b", Join({Note(38, kQuarter), Note(40, kQuarter), Note(41, kQuarter), Note(43, kQuarter),
                            Note(45, kQuarter), Note(47, kQuarter)})},
      {"c+ c# d- e+ c++ b-", Join({Note(37, kQuarter), Note(37, kQuarter), Note(37, kQuarter), Note(41, kQuarter),
                                   Note(38, kQuarter), Note(46, kQuarter)})},
      {"o1 c o8 b", Join({Note(0, kQuarter), Note(95, kQuarter)})},
      {"> c < < c", Join({Note(48, kQuarter), Note(24, kQuarter)})},
      {"o2 b+", Note(24, kQuarter)},  // b sharp is the next octave's c
      {"n45 n0,8", Join({Note(45, kQuarter), Note(0, 5513)})},
      // Lengths: divisors, dots, units, the default length.
      {"c1 c2 c4", Join({Note(kC4, 44100), Note(kC4, 22050), Note(kC4, kQuarter)})},
      {"c4. c4..", Join({Note(kC4, 16538), Note(kC4, 19293)})},  // 16537.5 then 19293.75, rounded where they end
      {"c3 c6 c12", Join({Note(kC4, 14700), Note(kC4, 7350), Note(kC4, 3675)})},
      {"c%100 c%100.", Join({Note(kC4, 100), Note(kC4, 150)})},
      {"l8 c c. l2 c", Join({Note(kC4, 5513), Note(kC4, 8268), Note(kC4, 22050)})},
      {"l16 c c c c", Join({Note(kC4, 2756), Note(kC4, 2757), Note(kC4, 2756), Note(kC4, 2756)})},
      {"c2^8 r4^4", Join({Note(kC4, 27563), Rest(22050)})},
      {"c1024", Note(kC4, 43)},  // 43.07 units
      // Rests and ties.
      {"r r8", Join({Rest(kQuarter), Rest(5513)})},
      {"c&c", Join({Note(kC4, kQuarter), kTie, Note(kC4, kQuarter)})},
      {"c & d8", Join({Note(kC4, kQuarter), kTie, Note(38, 5513)})},
      {"c&v100d", Join({Note(kC4, kQuarter), {'d', 100}, kTie, Note(38, kQuarter)})},
      // A note longer than one command holds goes on in tied notes; a rest in rests.
      {"c1^1", Join({Note(kC4, 65535), kTie, Note(kC4, 22665)})},
      {"c&c1^1^1^1", Join({Note(kC4, kQuarter), kTie, Note(kC4, 65535), kTie, Note(kC4, 65535), kTie,
                           Note(kC4, 45330)})},
      {"r1^1", Join({Rest(65535), Rest(22665)})},
      // Settings.
      {"t150 t300 t65535", {'g', 150, 0, 'g', 0x2C, 0x01, 'g', 0xFF, 0xFF}},
      {"v0 v255 @v90", {'d', 0, 'd', 255, 'w', 90}},
      {"@3 @95 @111 @o0 @o1", {'f', 3, 'f', 95, 'f', 111, 't', 0, 't', 1}},
      {"@e15 @r0 @r255", {'k', 15, 'e', 0, 'e', 255}},
      {"@d-3 @d+3 @d127 @d-128", {'n', 0xFD, 'n', 3, 'n', 127, 'n', 0x80}},
      // Vibrato: restart flag, speed, depth; a delay after it in 1/240 of a whole note.
      {"m15,60", {'s', 1, 15, 60}},
      {"m15,60,8", {'s', 1, 15, 60, 'v', 30}},
      {"m20,30,4.,0", {'s', 0, 20, 30, 'v', 90}},
      {"m20,30,,0", {'s', 0, 20, 30}},
      {"m1,2,%184", {'s', 1, 1, 2, 'v', 1}},  // 184 units: 1.0013 steps of 183.75
      {"m0", {'s', 0, 0, 0}},
      // Sync points, texts.
      {"s c s", Join({{'l'}, Note(kC4, kQuarter), {'l'}})},
      {"*\"intro\"", {'m', 'i', 'n', 't', 'r', 'o', 0}},
      {"@f\"song.mml\"", {'o', 's', 'o', 'n', 'g', '.', 'm', 'm', 'l', 0}},
      {"*\"\"", {'m', 0}},
      // Slides: from, to, length.
      {"{c g}4", {'j', 36, 43, 0x11, 0x2B}},
      {"{c>c}2 c", Join({{'j', 36, 48, 0x22, 0x56}, Note(48, kQuarter)})},
      {"c&{n36 o5 e}8^8", Join({Note(kC4, kQuarter), kTie, {'j', 36, 52, 0x11, 0x2B}})},
      // Loops are written out; the last round ends at `|`.
      {"[c d]3", Join({Note(36, kQuarter), Note(38, kQuarter), Note(36, kQuarter), Note(38, kQuarter),
                       Note(36, kQuarter), Note(38, kQuarter)})},
      {"[c|d]3", Join({Note(36, kQuarter), Note(38, kQuarter), Note(36, kQuarter), Note(38, kQuarter),
                       Note(36, kQuarter)})},
      {"[c]", Join({Note(36, kQuarter), Note(36, kQuarter)})},
      {"[[c]2 d]2", Join({Note(36, kQuarter), Note(36, kQuarter), Note(38, kQuarter), Note(36, kQuarter),
                          Note(36, kQuarter), Note(38, kQuarter)})},
      {"[c >]3", Join({Note(36, kQuarter), Note(48, kQuarter), Note(60, kQuarter)})},
      {"[c&]2 d", Join({Note(36, kQuarter), kTie, Note(36, kQuarter), kTie, Note(38, kQuarter)})},
      // L: a jump back to the first byte after L, from the jump's own first byte.
      {"L c", Join({Note(kC4, kQuarter), Jump(-3)})},
      {"c L d e", Join({Note(kC4, kQuarter), Note(38, kQuarter), Note(40, kQuarter), Jump(-6)})},
      {"L v90 [c]2 s", Join({{'d', 90}, Note(kC4, kQuarter), Note(kC4, kQuarter), {'l'}, Jump(-9)})},
      // A tie before the end of an endless channel joins the first note after L.
      {"L c&", Join({Note(kC4, kQuarter), kTie, Jump(-4)})},
      // Commas, comments and spacing.
      {"cdr ; e f g", Join({Note(36, kQuarter), Note(38, kQuarter), Rest(kQuarter)})},
  };
  for (const BytesCase& c : cases) {
    const MusicFile music = Compile(std::string("A ") + c.music);
    EXPECT_EQ(music.tracks[0], FirstTrack(c.expected)) << c.music;
    for (int channel = 1; channel < 10; ++channel) EXPECT_TRUE(music.tracks[channel].empty()) << c.music;
  }
}

TEST(MmlBytes, HeaderHoldsVersionTrackCountAndLengths) {
  const MusicFile plain = Compile("A c\nC d");
  EXPECT_EQ(plain.version, 1200);
  EXPECT_EQ(plain.trackCount, 10);
  EXPECT_EQ(plain.tracks[0], FirstTrack(Note(36, kQuarter)));
  EXPECT_TRUE(plain.tracks[1].empty());  // a channel without music has no track
  EXPECT_EQ(plain.tracks[2], OtherTrack(Note(38, kQuarter)));

  EXPECT_EQ(Compile("#version 1000\nA c").version, 1000);
  EXPECT_EQ(Compile("#version 1201\nA c").version, 1201);  // a player reports it as too new, still plays it

  // The whole file for a one-note tune on channel J, spelled out.
  Bytes sdz;
  std::vector<MmlDiagnostic> diagnostics;
  ASSERT_TRUE(CompileMml("J c", sdz, diagnostics));
  Bytes expected = {0xB0, 0x04, 0, 0, 10};
  for (int channel = 0; channel < 9; ++channel) expected.insert(expected.end(), {0, 0, 0, 0});
  const Bytes track = FirstTrack(Note(36, kQuarter));
  expected.insert(expected.end(), {uint8_t(track.size()), 0, 0, 0});
  expected.insert(expected.end(), track.begin(), track.end());
  EXPECT_EQ(sdz, expected);
}

TEST(MmlBytes, ChannelLettersSharedLinesAndContinuations) {
  const MusicFile music = Compile(
      "AC c\n"
      "  d        ; continues A and C\n"
      "\n"
      "B e\n"
      "A f\n"
      "\tg\n");
  EXPECT_EQ(music.tracks[0], FirstTrack(Join({Note(36, kQuarter), Note(38, kQuarter), Note(41, kQuarter),
                                              Note(43, kQuarter)})));
  EXPECT_EQ(music.tracks[1], OtherTrack(Note(40, kQuarter)));
  EXPECT_EQ(music.tracks[2], OtherTrack(Join({Note(36, kQuarter), Note(38, kQuarter)})));
  // Each channel keeps its own octave and length.
  const MusicFile separate = Compile("A o5 l8\nB c\nA c");
  EXPECT_EQ(separate.tracks[0], FirstTrack(Note(48, 5513)));
  EXPECT_EQ(separate.tracks[1], OtherTrack(Note(36, kQuarter)));
}

TEST(MmlBytes, LineEndsByteOrderMarkAndEmptySources) {
  const Bytes expected = FirstTrack(Join({Note(36, kQuarter), Note(38, kQuarter)}));
  for (const char* source : {"A c\nA d", "A c\r\nA d\r\n", "A c\rA d", "\xEF\xBB\xBF" "A c\nA d"})
    EXPECT_EQ(Compile(source).tracks[0], expected) << source;
  // Nothing to play: a file with ten empty tracks.
  for (const char* source : {"", "; only a comment\n\n", "A\n"}) {
    const MusicFile music = Compile(source);
    EXPECT_EQ(music.trackCount, 10);
    for (const Bytes& track : music.tracks) EXPECT_TRUE(track.empty()) << source;
  }
}

TEST(MmlBytes, MacrosPlayWithTheStateWhereTheyAreUsed) {
  const MusicFile music = Compile(
      "!up c >\n"
      "!twice !up !up   ; a macro may use another, defined before or after\n"
      "A l8 !twice c\n"
      "B o2 [!up]2 !later\n"
      "!later r\n");
  EXPECT_EQ(music.tracks[0], FirstTrack(Join({Note(36, 5513), Note(48, 5512), Note(60, 5513)})));
  EXPECT_EQ(music.tracks[1], OtherTrack(Join({Note(12, kQuarter), Note(24, kQuarter), Rest(kQuarter)})));
}

TEST(MmlBytes, DefinitionsComeFirstInTheFirstTrackWithMusic) {
  Bytes wave(32);
  std::string waveText = "#wave 3";
  for (int i = 0; i < 32; ++i) {
    wave[i] = uint8_t(i * 8);
    waveText += (i % 2 ? ", " : " ") + std::to_string(i * 8);
  }
  const MusicFile music = Compile(waveText +
                                  "\n#envelope 2 15 10 5 0\n"
                                  "#sample 96 \"drums/kick.wav\"\n"
                                  "C c\nD d");
  Bytes envelope = {15, 10, 5};
  envelope.resize(32, 0);  // the last level fills the rest
  const Bytes definitions = Join({{'q', 3}, wave, {'r', 2}, envelope,
                                  {'u', 'd', 'r', 'u', 'm', 's', '/', 'k', 'i', 'c', 'k', '.', 'w', 'a', 'v', 0, 96}});
  EXPECT_TRUE(music.tracks[0].empty());
  EXPECT_EQ(music.tracks[2], Join({definitions, FirstTrack(Note(36, kQuarter))}));
  EXPECT_EQ(music.tracks[3], OtherTrack(Note(38, kQuarter)));

  // Definitions without music: channel A carries them.
  const MusicFile only = Compile("#envelope 7 15");
  Bytes held = {'r', 7};
  held.resize(34, 15);
  EXPECT_EQ(only.tracks[0], Join({held, FirstTrack({})}));
}

// Channels written in different note lengths meet at the same unit at every
// common point, because time is kept exactly and only rounded once.
TEST(MmlBytes, ChannelsInDifferentLengthsStayInStep) {
  const MusicFile music = Compile(
      "A l8  [c]24\n"
      "B l12 [c]36\n"
      "C l16 [c]48\n"
      "D l24 [c]72\n"
      "E l4. [c]8\n"
      "F l1 c c c\n");
  auto endsEveryQuarter = [](const Bytes& track, size_t start, int notesPerQuarter) {
    std::vector<int64_t> ends;
    int64_t time = 0;
    int count = 0;
    for (size_t at = start; at + 2 < track.size() && track[at] < 96; at += 3) {
      time += track[at + 1] | track[at + 2] << 8;
      if (++count % notesPerQuarter == 0) ends.push_back(time);
    }
    return ends;
  };
  const size_t first = kTempoStart.size() + kChannelStart.size();
  const size_t other = kChannelStart.size();
  const std::vector<int64_t> eighths = endsEveryQuarter(music.tracks[0], first, 2);
  ASSERT_EQ(eighths.size(), 12u);
  for (size_t q = 0; q < eighths.size(); ++q) EXPECT_EQ(eighths[q], int64_t(q + 1) * kQuarter);
  EXPECT_EQ(endsEveryQuarter(music.tracks[1], other, 3), eighths);
  EXPECT_EQ(endsEveryQuarter(music.tracks[2], other, 4), eighths);
  EXPECT_EQ(endsEveryQuarter(music.tracks[3], other, 6), eighths);
  // Dotted quarters meet the others every three quarters, wholes every four.
  const std::vector<int64_t> dotted = endsEveryQuarter(music.tracks[4], other, 2);
  ASSERT_EQ(dotted.size(), 4u);
  for (size_t i = 0; i < dotted.size(); ++i) EXPECT_EQ(dotted[i], eighths[3 * i + 2]);
  const std::vector<int64_t> wholes = endsEveryQuarter(music.tracks[5], other, 1);
  ASSERT_EQ(wholes.size(), 3u);
  for (size_t i = 0; i < wholes.size(); ++i) EXPECT_EQ(wholes[i], eighths[4 * i + 3]);
}

TEST(MmlBytes, AnEndlessLoopJumpsToTheByteAfterItsLoopPoint) {
  // The jump's operand is relative to the jump command itself; check it by
  // following it in the track as the synthesizer would.
  for (const char* music : {"L c", "c d L e f", "v10 L [c d]4 s", "!m c d\nA !m L !m"}) {
    const std::string source = std::string(music).find('\n') == std::string::npos ? std::string("A ") + music : music;
    const Bytes track = Compile(source).tracks[0];
    ASSERT_GE(track.size(), 6u);
    const size_t jump = track.size() - 6;
    ASSERT_EQ(track[jump], 'h') << music;
    ASSERT_EQ(track.back(), 255) << music;
    const int32_t offset = static_cast<int32_t>(uint32_t(track[jump + 1]) | uint32_t(track[jump + 2]) << 8 |
                                                uint32_t(track[jump + 3]) << 16 | uint32_t(track[jump + 4]) << 24);
    // What follows the loop point is the music after L, written once more
    // by compiling it alone.
    const std::string tail = std::string(music).substr(std::string(music).find('L') + 1);
    const Bytes after = Compile(source.substr(0, source.rfind('\n') + 1) + "A " + tail).tracks[0];
    const size_t start = kTempoStart.size() + kChannelStart.size();
    const Bytes loopBody(after.begin() + static_cast<std::ptrdiff_t>(start), after.end() - 1);
    ASSERT_GE(int64_t(jump) + offset, 0) << music;
    const Bytes target(track.begin() + static_cast<std::ptrdiff_t>(int64_t(jump) + offset), track.begin() + static_cast<std::ptrdiff_t>(jump));
    EXPECT_EQ(target, loopBody) << music;
  }
}

}  // namespace
}  // namespace vorda::test
