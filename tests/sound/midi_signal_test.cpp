// The signal file the kernel writes for the MIDI player: its exact bytes,
// whole rewrites, and failures that change nothing and crash nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "midi_signal_fixture.h"
#include "sound/midi_signal.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;
using MidiSignalTest = test::SignalFolderTest;

TEST_F(MidiSignalTest, EachCommandIsItsLetterAndItsArgumentOnTwoCrLfLines) {
  // A name with spaces, Shift-JIS bytes ("テーマ") and UTF-8 bytes ("曲")
  // goes out byte for byte.
  const std::string sjisName = "/home/u/My Game/\x83\x65\x81\x5B\x83\x7D.mid";
  const std::string utf8Name = "/home/u/My Game/\xE6\x9B\xB2 2.MID";
  struct Case {
    char command;
    std::string argument;
    std::string bytes;
  };
  const Case cases[] = {
      {'P', sjisName, "P\r\n" + sjisName + "\r\n"},
      {'R', utf8Name, "R\r\n" + utf8Name + "\r\n"},
      {'S', "", "S\r\n\r\n"},
      {'X', "", "X\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteMidiSignal(c.command, c.argument)) << c.command;
    EXPECT_EQ(SignalBytes(), c.bytes) << c.command;
  }
  EXPECT_EQ(MidiSignalFile(), SignalPath());
}

TEST_F(MidiSignalTest, ARewriteReplacesTheWholeFileAndLeavesNothingBeside) {
  ASSERT_TRUE(WriteMidiSignal('R', "/a/rather/long/path/to/the/title music.mid"));
  ASSERT_TRUE(WriteMidiSignal('S', ""));
  EXPECT_EQ(SignalBytes(), "S\r\n\r\n");
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(dir.Path() + "/kernel")) entries.push_back(entry.path().filename());
  EXPECT_EQ(entries, std::vector<std::string>{"sig"});
}

TEST_F(MidiSignalTest, AKernelFolderSpelledInCapitalsIsTheOneUsed) {
  fs::create_directories(dir.Path() + "/Kernel");
  ASSERT_TRUE(WriteMidiSignal('S', ""));
  EXPECT_TRUE(fs::exists(dir.Path() + "/Kernel/sig"));
  EXPECT_FALSE(fs::exists(dir.Path() + "/kernel"));
  EXPECT_EQ(MidiSignalFile(), dir.Path() + "/Kernel/sig");
}

TEST_F(MidiSignalTest, AFolderThatCannotHoldTheFileIsIgnored) {
  // Each of these fails even for root: a file where a folder must be, and a
  // folder where the signal file must be.
  struct Case {
    const char* what;
    std::string writable;
    std::string blocker;
  };
  const Case cases[] = {
      {"the writable folder is a file", dir.Path() + "/plain/below", dir.Path() + "/plain"},
      {"the kernel folder is a file", dir.Path() + "/k", dir.Path() + "/k/kernel"},
  };
  for (const Case& c : cases) {
    dir.Write(fs::path(c.blocker).lexically_relative(dir.Path()).string(), "not a folder");
    SetWritableFolder(ToKernelPath(c.writable));
    EXPECT_FALSE(WriteMidiSignal('P', "/x/y.mid")) << c.what;
    EXPECT_EQ(ReadBytes(c.blocker), "not a folder") << c.what;
  }
  SetWritableFolder(ToKernelPath(dir.Path()));
  fs::create_directories(SignalPath() + "/inside");
  EXPECT_FALSE(WriteMidiSignal('S', ""));
  EXPECT_TRUE(fs::is_directory(SignalPath() + "/inside"));
}

TEST_F(MidiSignalTest, AReadOnlyKernelFolderKeepsTheLastCommand) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ASSERT_TRUE(WriteMidiSignal('R', "/m/a.mid"));
  chmod((dir.Path() + "/kernel").c_str(), 0555);
  EXPECT_FALSE(WriteMidiSignal('S', ""));
  chmod((dir.Path() + "/kernel").c_str(), 0755);
  EXPECT_EQ(SignalBytes(), "R\r\n/m/a.mid\r\n");
}

TEST_F(MidiSignalTest, WhatTheTwoLineLayoutCannotCarryIsNotSent) {
  ASSERT_TRUE(WriteMidiSignal('R', "/m/a.mid"));
  struct Case {
    char command;
    std::string argument;
  };
  // A line break would let the player read another name (or another
  // command); a NUL byte would cut the name short when the file is opened.
  const Case refused[] = {
      {'P', "/m/b.mid\r\nX"},
      {'P', "/m/b.mid\nS"},
      {'R', "/m/b\r.mid"},
      {'P', std::string("/m/b.mid\0.txt", 13)},
      {'Q', ""},
      {'p', "/m/b.mid"},
      {'\n', ""},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(WriteMidiSignal(c.command, c.argument)) << c.argument;
    EXPECT_EQ(SignalBytes(), "R\r\n/m/a.mid\r\n") << c.argument;
  }
}

}  // namespace
}  // namespace vorda
