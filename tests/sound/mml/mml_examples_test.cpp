// The music a game maker sees first: every tune shown in docs/music.md
// compiles, and the example game's tunes hold what they are there to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "sound/mml/music_file_reading.h"
#include "support/source_files.h"

namespace vorda::test {
namespace {

// The fenced blocks of a Markdown text whose first line is music: a
// comment, a directive, a macro or a channel line.
std::vector<std::string> MusicBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line, block;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside && !block.empty() && std::string(";#!ABCDEFGHIJ").find(block[0]) != std::string::npos &&
          block.rfind("vorda ", 0) != 0)
        blocks.push_back(block);
      inside = !inside;
      block.clear();
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

TEST(MmlExamples, EveryTuneInTheDocumentationCompiles) {
  const std::vector<std::string> blocks = MusicBlocks(ReadSourceFile("docs/music.md"));
  ASSERT_GE(blocks.size(), 4u);  // the first tune, a long part, an endless one, macros
  for (const std::string& block : blocks) {
    const MusicFile music = Compile(block);
    EXPECT_FALSE(music.tracks[0].empty()) << block;
  }
}

// Which commands a track uses, walking it command by command.
std::string CommandsOf(const Bytes& track) {
  std::string used;
  for (size_t at : CommandStarts(track)) used += track[at] <= 95 ? 'N' : char(track[at]);
  return used;
}

TEST(MmlExamples, TheTitleTunePlaysOnceOnSeveralChannels) {
  const MusicFile title = Compile(ReadSourceFile("examples/bounce/title.mml"));
  int channels = 0;
  for (const Bytes& track : title.tracks) {
    if (track.empty()) continue;
    ++channels;
    const std::string used = CommandsOf(track);
    EXPECT_EQ(used.find('h'), std::string::npos) << "the title tune ends";
    EXPECT_EQ(used.back(), char(255));
  }
  EXPECT_GE(channels, 3);
}

TEST(MmlExamples, TheStageTuneLoopsWithEnvelopesVibratoASlideAndASyncPoint) {
  const MusicFile stage = Compile(ReadSourceFile("examples/bounce/stage.mml"));
  std::string all;
  int channels = 0;
  for (const Bytes& track : stage.tracks) {
    if (track.empty()) continue;
    ++channels;
    const std::string used = CommandsOf(track);
    ASSERT_GE(used.size(), 2u);
    // Every channel loops for ever, and meets the others at a sync point on
    // each lap (a channel that looped without one would keep them waiting).
    EXPECT_EQ(used.substr(used.size() - 2), std::string("h") + char(255));
    EXPECT_NE(used.find('l'), std::string::npos);
    all += used;
  }
  EXPECT_GE(channels, 4);
  EXPECT_NE(all.find('j'), std::string::npos) << "a slide";
  EXPECT_NE(all.find('v'), std::string::npos) << "a delayed vibrato";
  // Envelopes other than the starting one.
  int envelopeChoices = 0;
  for (const Bytes& track : stage.tracks)
    for (size_t at : CommandStarts(track))
      if (track[at] == 'k' && track[at + 1] != 0) ++envelopeChoices;
  EXPECT_GE(envelopeChoices, 3);
}

}  // namespace
}  // namespace vorda::test
