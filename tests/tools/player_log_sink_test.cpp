// The player's system log: reports reach the console, and those the user
// must see queue a message box holding the report with its place.
#include "tools/player_log_sink.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorda::tools {
namespace {

// Each test installs a sink that writes into this fixture's console and box queue, and TearDown
// resets it. Reports from one test therefore never reach another test's objects.
class PlayerLogSinkTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogSink(PlayerLogSink(console, boxes)); }
  void TearDown() override { ResetLogSink(); }
  ConsoleLog console;
  MessageBoxQueue boxes;
};

TEST_F(PlayerLogSinkTest, AShownReportQueuesABoxWithItsTextAndPlace) {
  test::TempDir dir;
  std::string source = dir.Write("Ball.vorda", "extends Object;\nx = ;\n");
  // Offset 16 is just past "extends Object;\n", which has 16 characters, so the place reads
  // ":2:1". The true flag asks for a box. The box text starts with place and message, then the
  // failing source line indented by two spaces.
  ReportErrorAt("Syntax Error", source, 16, true);
  ASSERT_TRUE(boxes.Open());
  EXPECT_EQ(boxes.Current().rfind(source + ":2:1: Syntax Error\n  x = ;", 0), 0u) << boxes.Current();
  ASSERT_EQ(console.Entries().size(), 1u);
  EXPECT_EQ(console.Entries()[0].kind, ConsoleEntry::Kind::Error);
  EXPECT_EQ(console.Entries()[0].places, std::vector<std::string>{source + ":2:1"});
  EXPECT_EQ(console.ErrorCount(), 1);
}

TEST_F(PlayerLogSinkTest, QuietReportsAndScriptLinesReachOnlyTheConsole) {
  // A printed script line and a report with false both go to the console only, in order, and queue
  // no box.
  TTraceList trace;
  PrintLine("the ball has arrived", trace);
  ReportError("Division by zero", nullptr, false);
  EXPECT_FALSE(boxes.Open());
  ASSERT_EQ(console.Entries().size(), 2u);
  EXPECT_EQ(console.Entries()[0].text, "the ball has arrived");
  EXPECT_EQ(console.Entries()[0].kind, ConsoleEntry::Kind::Printed);
  EXPECT_EQ(console.Entries()[1].kind, ConsoleEntry::Kind::Error);
}

}  // namespace
}  // namespace vorda::tools
