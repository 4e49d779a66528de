// Noticing rewrites of the signal file: each rewrite once, also when two
// share their size and times or carry the same command, and nothing for a
// file that is gone or cannot be a signal file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "midi_player/signal_watch.h"
#include "support/temp_dir.h"

namespace vorda::midi_player {
namespace {

namespace fs = std::filesystem;

class SignalWatchTest : public ::testing::Test {
 protected:
  std::string Signal() const { return dir.Path() + "/sig"; }
  // The way vorda writes: a new file renamed over the old one.
  void Replace(const std::string& text) {
    dir.Write("sig.new", text);
    fs::rename(dir.Path() + "/sig.new", Signal());
  }
  // Written into the same file, as a careless writer would.
  void Overwrite(const std::string& text) { std::ofstream(Signal(), std::ios::binary | std::ios::trunc) << text; }

  test::TempDir dir;
};

TEST_F(SignalWatchTest, AFileFoundAtTheStartIsAnsweredOnceThenOnlyRewrites) {
  Replace("R\r\n/m/a.mid\r\n");
  SignalFileWatch watch(Signal());
  EXPECT_EQ(watch.TakeChange(), "R\r\n/m/a.mid\r\n");
  EXPECT_EQ(watch.TakeChange(), std::nullopt);
  EXPECT_EQ(watch.TakeChange(), std::nullopt);
  Replace("S\r\n\r\n");
  EXPECT_EQ(watch.TakeChange(), "S\r\n\r\n");
  EXPECT_EQ(watch.TakeChange(), std::nullopt);
}

TEST_F(SignalWatchTest, AFileThatAppearsLaterIsAnswered) {
  SignalFileWatch watch(Signal());
  EXPECT_EQ(watch.TakeChange(), std::nullopt);
  Replace("P\r\n/m/a.mid\r\n");
  EXPECT_EQ(watch.TakeChange(), "P\r\n/m/a.mid\r\n");
}

TEST_F(SignalWatchTest, TheSameCommandWrittenAgainIsAnsweredAgain) {
  SignalFileWatch watch(Signal());
  for (int round = 0; round < 3; ++round) {
    Replace("P\r\n/m/a.mid\r\n");
    EXPECT_EQ(watch.TakeChange(), "P\r\n/m/a.mid\r\n") << round;
  }
}

TEST_F(SignalWatchTest, QuickRewritesOfOneSizeInTheSameFileAreEachSeen) {
  // Written one right after the other, many of these share the file, its
  // size and its times (which only move on every clock tick): the text
  // tells them apart.
  SignalFileWatch watch(Signal());
  for (int round = 0; round < 200; ++round) {
    const std::string text = round % 2 ? "P\r\n/m/a.mid\r\n" : "P\r\n/m/b.mid\r\n";
    Overwrite(text);
    ASSERT_EQ(watch.TakeChange(), text) << round;
  }
}

TEST(SignalChangeRuleTest, EitherAStampFieldOrTheTextMakesANewVersion) {
  // Where times move only on a clock tick (or a second), a quick rewrite in
  // place keeps every stamp field: only the text tells.
  FileStamp first;
  first.exists = true;
  first.device = 1;
  first.inode = 10;
  first.size = 12;
  first.modified = {100, 0};
  first.changed = {100, 0};
  FileStamp renamed = first;
  renamed.inode = 11;
  FileStamp touched = renamed;
  touched.modified = {100, 4000000};
  FileStamp grown = touched;
  grown.size = 13;
  struct Step {
    const FileStamp& stamp;
    std::string text;
    bool answered;
  };
  const Step steps[] = {
      {first, "P\r\n/a.mid\r\n", true},
      {first, "P\r\n/b.mid\r\n", true},   // same stamp, new text
      {first, "P\r\n/b.mid\r\n", false},  // nothing new
      {renamed, "P\r\n/b.mid\r\n", true}, // the same command written again
      {touched, "P\r\n/b.mid\r\n", true}, // rewritten in place with the same text
      {grown, "P\r\n/b.mid\r\n", true},
      {grown, "P\r\n/b.mid\r\n", false},
  };
  SignalFileWatch watch("/unused");
  int index = 0;
  for (const Step& step : steps) {
    std::optional<std::string> answer = watch.Notice(step.stamp, step.text);
    EXPECT_EQ(answer.has_value(), step.answered) << "step " << index;
    if (answer) {
      EXPECT_EQ(*answer, step.text) << "step " << index;
    }
    ++index;
  }
  watch.NoticeMissing();
  EXPECT_EQ(watch.Notice(grown, "P\r\n/b.mid\r\n"), "P\r\n/b.mid\r\n");  // back after it was gone
}

TEST_F(SignalWatchTest, ARemovedFileIsNoCommandAndItsReturnIsSeen) {
  SignalFileWatch watch(Signal());
  Replace("S\r\n\r\n");
  ASSERT_EQ(watch.TakeChange(), "S\r\n\r\n");
  fs::remove(Signal());
  EXPECT_EQ(watch.TakeChange(), std::nullopt);
  Replace("S\r\n\r\n");
  EXPECT_EQ(watch.TakeChange(), "S\r\n\r\n");
}

TEST_F(SignalWatchTest, WhatCannotBeASignalFileIsNoCommand) {
  SignalFileWatch folder(Signal());
  fs::create_directories(Signal());
  EXPECT_EQ(folder.TakeChange(), std::nullopt);
  fs::remove(Signal());

  // A fifo is not opened for a read that would wait for a writer.
  ASSERT_EQ(mkfifo(Signal().c_str(), 0600), 0);
  SignalFileWatch fifo(Signal());
  EXPECT_EQ(fifo.TakeChange(), std::nullopt);
  fs::remove(Signal());

  SignalFileWatch large(Signal());
  Replace("P\r\n/" + std::string(kMaxSignalFileBytes, 'a') + ".mid\r\n");
  EXPECT_EQ(large.TakeChange(), std::nullopt);
  Replace("S\r\n\r\n");
  EXPECT_EQ(large.TakeChange(), "S\r\n\r\n");
}

}  // namespace
}  // namespace vorda::midi_player
