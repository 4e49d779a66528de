// Reading the signal file's two lines: the four commands with either line
// end, the name kept byte for byte, and texts that are no command.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "midi_player/signal_command.h"

namespace vorda::midi_player {
namespace {

TEST(SignalCommandTest, TheFourCommandsWithEitherLineEnd) {
  struct Case {
    std::string text;
    SignalAction action;
    std::string fileName;
  };
  const std::string name = "/home/u/My Game/\x83\x65\x81\x5B.mid";
  const Case cases[] = {
      {"P\r\n" + name + "\r\n", SignalAction::PlayOnce, name},
      {"P\n" + name + "\n", SignalAction::PlayOnce, name},
      {"R\r\n" + name + "\r\n", SignalAction::PlayRepeatedly, name},
      {"R\n" + name, SignalAction::PlayRepeatedly, name},  // the last line end missing
      {"S\r\n\r\n", SignalAction::Stop, ""},
      {"S\n\n", SignalAction::Stop, ""},
      {"S", SignalAction::Stop, ""},
      {"X\r\n\r\n", SignalAction::Exit, ""},
      {"X\n", SignalAction::Exit, ""},
      // Only the second line is the name: spaces at its ends belong to it,
      // and a third line is not read.
      {"P\r\n  spaced name.mid \r\nmore\r\n", SignalAction::PlayOnce, "  spaced name.mid "},
  };
  for (const Case& c : cases) {
    std::optional<SignalCommand> command = ParseSignalText(c.text);
    ASSERT_TRUE(command) << c.text;
    EXPECT_EQ(command->action, c.action) << c.text;
    EXPECT_EQ(command->fileName, c.fileName) << c.text;
  }
}

TEST(SignalCommandTest, TextsThatAreNoCommand) {
  for (std::string text : {"", "\r\n", "\r\n\r\n", "p\r\n/a.mid\r\n", "Q\r\n\r\n", "PR\r\n/a.mid\r\n",
                           " P\r\n/a.mid\r\n", "P\r\n\r\n", "R\r\n", "P"}) {
    EXPECT_FALSE(ParseSignalText(text)) << text;
  }
}

}  // namespace
}  // namespace vorda::midi_player
