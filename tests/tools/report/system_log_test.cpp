#include "tools/report/system_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "tools/report/source_position.h"

namespace vorda::tools {
namespace {

class SystemLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogSink({[this](std::string_view l) { printed.emplace_back(l); },
                [this](std::string_view r) { reported.emplace_back(r); },
                [this](std::string_view m) { boxes.emplace_back(m); }});
  }
  void TearDown() override {
    ResetLogSink();
    SetLogFile("");
    SetEchoToConsole(true);
    SetKeepAlive(nullptr);
  }
  std::vector<std::string> printed, reported, boxes;
};

TEST_F(SystemLogTest, PrintedLinesAreUtf8AndGoToTheLogFile) {
  test::TempDir dir;
  SetLogFile(dir.Path() + "/vorda.log");
  PrintLine("\x8A\xD6\x90\x94");  // Shift-JIS bytes
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], "\xE9\x96\xA2\xE6\x95\xB0");
  SetLogFile("");
  std::ifstream log(dir.Path() + "/vorda.log");
  std::stringstream content;
  content << log.rdbuf();
  EXPECT_EQ(content.str(), "\xE9\x96\xA2\xE6\x95\xB0\n");
}

// A long play cannot fill the disk: past its limit the log becomes
// "vorda.log.1" (one old file is kept, the older one replaced) and a new log
// starts; no line is split between the two.
TEST_F(SystemLogTest, TheLogIsRotatedAtItsLimitKeepingOneOldFile) {
  test::TempDir dir;
  std::string path = dir.Path() + "/vorda.log";
  SetLogFile(path);
  SetLogFileLimit(100);
  for (int i = 0; i < 25; ++i) PrintLine("line " + std::to_string(i) + " of the log");  // 18 or 19 bytes each
  SetLogFile("");
  SetLogFileLimit(uint64_t{4} << 20);
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  };
  std::string current = read(path), old = read(path + ".1");
  EXPECT_LE(current.size(), 100u);
  EXPECT_LE(old.size(), 100u);
  EXPECT_EQ(current.substr(current.size() - 19), "line 24 of the log\n");
  EXPECT_EQ(old.back(), '\n');
  EXPECT_EQ(read(path + ".2"), "");
  // The new log goes on from the line after the old one's last.
  int lastOld = std::stoi(old.substr(old.rfind("line ", old.size() - 2) + 5));
  EXPECT_EQ(std::stoi(current.substr(5)), lastOld + 1);
  EXPECT_EQ(old.find("line 0 "), std::string::npos);  // the oldest lines are gone
}

TEST_F(SystemLogTest, EchoOffKeepsLinesOutOfTheConsole) {
  SetEchoToConsole(false);
  PrintLine("start-up line");
  EXPECT_TRUE(printed.empty());
}

TEST_F(SystemLogTest, ReportShowsTraceAsFileLineColumn) {
  test::TempDir dir;
  std::string source = dir.Write("Game/Hero.vorda", "extends Object;\nx = 1;\n  y = z;\n");
  TTraceList trace;
  trace.AddEntry(source, 25);            // "y" on line 3, column 3
  trace.AddEntry(dir.Path() + "/gone.vorda", 7);
  ReportError("Something failed", &trace, false);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Something failed\n  at " + source + ":3:3\n      y = z;\n      ^\n  at " +
                             dir.Path() + "/gone.vorda@7");
  EXPECT_TRUE(boxes.empty());
}

// A compile error reads as compilers write them: the place first, then the
// line with a caret; the message is shown in UTF-8.
TEST_F(SystemLogTest, ErrorAtAPlaceLeadsWithFileLineColumn) {
  test::TempDir dir;
  std::string source = dir.Write("Game/Hero.vorda", "extends Object;\n  y = \"\x93\xfa\" + ;\n");
  ReportErrorAt("Syntax Error: \x93\xfa", source, 29, true);  // the ";"
  ReportErrorAt("Broken", dir.Path() + "/gone.vorda", 7, false);
  EXPECT_EQ(reported, (std::vector<std::string>{source + ":2:13: Syntax Error: \xE6\x97\xA5\n"
                                                          "    y = \"\xE6\x97\xA5\" + ;\n"
                                                          "               ^",
                                                dir.Path() + "/gone.vorda@7: Broken"}));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SystemLogTest, ShownReportsReachTheMessageBoxAndKeepAliveRuns) {
  int ticks = 0;
  SetKeepAlive([&] { ++ticks; });
  ReportError("Boom", nullptr, true);
  PrintLine("x");
  EXPECT_EQ(boxes, std::vector<std::string>{"Boom"});
  EXPECT_EQ(ticks, 2);
}

TEST_F(SystemLogTest, TheWholeReportGivesTheMessageAndEachPlaceApart) {
  test::TempDir dir;
  std::string source = dir.Write("Hero.vorda", "extends Object;\nx = \"\x8A\xD6\";\n");
  std::vector<ErrorReport> whole;
  SetLogSink({nullptr, nullptr, nullptr, [&](const ErrorReport& report) { whole.push_back(report); }});
  TTraceList trace;
  trace.AddEntry(source, 16);
  trace.AddEntry(dir.Path() + "/gone.vorda", 3);
  ReportError("Bad \x8A\xD6", &trace, true);
  ReportError("Quiet", nullptr, false);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].message, "Bad \xE9\x96\xA2");
  EXPECT_EQ(whole[0].places, (std::vector<std::string>{source + ":2:1", dir.Path() + "/gone.vorda@3"}));
  EXPECT_EQ(whole[0].text.substr(0, whole[0].message.size() + 6), whole[0].message + "\n  at ");
  EXPECT_TRUE(whole[0].show);
  EXPECT_EQ(whole[1].text, "Quiet");
  EXPECT_TRUE(whole[1].places.empty());
  EXPECT_FALSE(whole[1].show);
}

TEST(SourcePosition, CountsDoubleByteCharactersAsOneColumn) {
  struct Case { std::string text; int offset, line, column; std::string lineText; };
  const Case cases[] = {
      {"abc", 0, 1, 1, "abc"},
      {"abc\ndef", 5, 2, 2, "def"},
      {"\x82\xA0x", 2, 1, 2, "\x82\xA0x"},       // after one double-byte character
      {"ab\r\ncd", 4, 2, 1, "cd"},
      {"ab", 99, 1, 3, "ab"},                     // past the end: at the end
  };
  for (const auto& c : cases) {
    SourcePosition pos = PositionInText(c.text, c.offset);
    EXPECT_EQ(pos.line, c.line) << c.text;
    EXPECT_EQ(pos.column, c.column) << c.text;
    EXPECT_EQ(pos.lineText, c.lineText) << c.text;
  }
}

// The caret sits under the column as a terminal shows the line: tabs are
// kept, a double-byte character takes two places, and a column past the
// end of the line puts the caret just after it.
TEST(SourcePosition, ShowsTheLineWithACaretUnderTheColumn) {
  struct Case {
    std::string text;
    int offset;
    std::string shown;
  };
  const Case cases[] = {
      {"x = 1 + ;", 8, "> x = 1 + ;\n>         ^"},
      {"\tif (a)\n\t\tb = ;", 14, "> \t\tb = ;\n> \t\t    ^"},
      {"s = \"\x93\xfa\x96\x7b\" + ;", 13, "> s = \"\x93\xfa\x96\x7b\" + ;\n>              ^"},
      {"print(1)\n", 8, "> print(1)\n>         ^"},
      {"", 0, "> \n> ^"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowSourceLine(PositionInText(c.text, c.offset), "> "), c.shown) << c.text;
}

// Offsets count bytes of the kernel text, which for a file saved in UTF-8
// is the file converted to Shift-JIS: placed in the file, an offset lands
// on the same line and column, and the line comes back as kernel text.
TEST(SourcePosition, PlacesOffsetsInAUtf8FileAsInItsShiftJisCopy) {
  test::TempDir dir;
  const std::string sjis = "// \x93\xfa\x96\x7b\x8c\xea\n$s = \"\x93\xfa\x96\x7b\" + ;\n";
  const std::string utf8 = "// \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n$s = \"\xE6\x97\xA5\xE6\x9C\xAC\" + ;\n";
  const std::string files[] = {dir.Write("sjis.vorda", sjis), dir.Write("utf8.vorda", utf8),
                               dir.Write("bom.vorda", "\xEF\xBB\xBF" + utf8)};
  const int64_t semicolon = static_cast<int64_t>(sjis.find(';'));
  for (const std::string& file : files) {
    auto pos = PositionInFile(file, semicolon);
    ASSERT_TRUE(pos.has_value()) << file;
    EXPECT_EQ(pos->line, 2) << file;
    EXPECT_EQ(pos->column, 13) << file;
    EXPECT_EQ(pos->lineText, "$s = \"\x93\xfa\x96\x7b\" + ;") << file;
  }
}

}  // namespace
}  // namespace vorda::tools
