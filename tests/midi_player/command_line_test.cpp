// vorda-midi's command line: the options vorda passes, and arguments that
// are refused with a reason.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "midi_player/command_line.h"

namespace vorda::midi_player {
namespace {

// Checks that each of the four options lands in its field. The second call, with only --signal,
// shows the defaults: parent 0 and an empty output file and sound font.
TEST(CommandLineTest, EveryOptionIsTaken) {
  ParsedCommandLine parsed = ParseCommandLine(
      {"--parent", "4242", "--signal", "/k/sig", "--output-file", "o.wav", "--sound-font", "/f/gm.sf2"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->signalFile, "/k/sig");
  EXPECT_EQ(parsed.options->parent, 4242);
  EXPECT_EQ(parsed.options->outputFile, "o.wav");
  EXPECT_EQ(parsed.options->soundFont, "/f/gm.sf2");

  parsed = ParseCommandLine({"--signal", "sig"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->parent, 0);
  EXPECT_EQ(parsed.options->outputFile, "");
  EXPECT_EQ(parsed.options->soundFont, "");
}

// --help gives no options but is not treated as an error, even when a valid --signal comes with
// it.
TEST(CommandLineTest, HelpIsNoError) {
  ParsedCommandLine parsed = ParseCommandLine({"--signal", "sig", "--help"});
  EXPECT_TRUE(parsed.helpWanted);
  EXPECT_FALSE(parsed.options);
}

TEST(CommandLineTest, RefusedArguments) {
  // The list covers missing and empty values, a parent that is zero, negative, followed by letters
  // or too large, an unknown option, and a bare word. Each one must be refused with a non-empty
  // reason.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"--parent", "12"},                            // no signal file
      {"--signal"},                                  // no value
      {"--signal", ""},                              // an empty name
      {"--signal", "sig", "--parent", "0"},          // no process
      {"--signal", "sig", "--parent", "-5"},
      {"--signal", "sig", "--parent", "12x"},
      {"--signal", "sig", "--parent", "99999999999"},  // beyond a process id
      {"--signal", "sig", "--volume", "3"},
      {"sig"},
  };
  for (const auto& arguments : refused) {
    ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.options) << testing::PrintToString(arguments);
    EXPECT_FALSE(parsed.error.empty()) << testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace vorda::midi_player
