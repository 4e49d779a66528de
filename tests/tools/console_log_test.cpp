// The console's lines: printed lines and errors in order, the newest kept,
// errors counted until cleared and until the user has looked.
#include "tools/console_log.h"

#include <gtest/gtest.h>

namespace vorda::tools {
namespace {

// Passes the same text for both of ErrorReport's first two fields and false for the last, so tests
// differ only in the text and the places.
ErrorReport Report(std::string text, std::vector<std::string> places = {}) {
  return ErrorReport{text, text, std::move(places), false};
}

TEST(ConsoleLog, KeepsLinesAndErrorsNewestLastWithTheirPlaces) {
  ConsoleLog log;
  log.AddPrinted("hello");
  log.AddError(Report("Division by zero\n  at Hero.vorda:3:5", {"Hero.vorda:3:5"}));
  log.AddPrinted("after");
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].kind, ConsoleEntry::Kind::Printed);
  EXPECT_EQ(log.Entries()[1].kind, ConsoleEntry::Kind::Error);
  EXPECT_EQ(log.Entries()[1].places, std::vector<std::string>{"Hero.vorda:3:5"});
  EXPECT_EQ(log.Entries()[2].text, "after");
  // AllText ends every entry, the multi-line error included, with one newline.
  EXPECT_EQ(log.AllText(), "hello\nDivision by zero\n  at Hero.vorda:3:5\nafter\n");
}

TEST(ConsoleLog, OnlyTheNewestLinesAreKeptButEveryErrorIsCounted) {
  ConsoleLog log(3);
  log.AddError(Report("first error"));
  for (int i = 0; i < 5; ++i) log.AddPrinted("line " + std::to_string(i));
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries().front().text, "line 2");
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(ConsoleLog, UnseenErrorsCountFromTheLastLookAndClearStartsAfresh) {
  ConsoleLog log;
  uint64_t revision = log.Revision();
  log.AddError(Report("a"));
  log.AddError(Report("b"));
  EXPECT_GT(log.Revision(), revision);
  EXPECT_EQ(log.UnseenErrors(), 2);
  // MarkSeen sets the point the unseen count starts from. Clear resets the entries, the total and
  // the unseen count together.
  log.MarkSeen();
  log.AddError(Report("c"));
  EXPECT_EQ(log.UnseenErrors(), 1);
  EXPECT_EQ(log.ErrorCount(), 3);
  log.Clear();
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(log.UnseenErrors(), 0);
}

}  // namespace
}  // namespace vorda::tools
