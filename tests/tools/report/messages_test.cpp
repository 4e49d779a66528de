#include "tools/report/messages.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorda::tools {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetKernelDirectory(""); }
};

TEST_F(MessagesTest, TranslatesByCaseInsensitiveKeyKeepingSpaces) {
  LoadMessageTableFromText(
      "Runtim Error:=Laufzeitfehler:\n"
      " Reading Pages=Seiten lesen\n"
      "no equals sign here\n"
      "Empty=\n");
  EXPECT_EQ(Translate("runtim error:"), "Laufzeitfehler:");
  EXPECT_EQ(Translate(" Reading Pages"), "Seiten lesen");
  // The key keeps its leading space: without it there is no match.
  EXPECT_EQ(Translate("Reading Pages"), "Reading Pages");
  EXPECT_EQ(Translate("Empty"), "Empty");
  EXPECT_EQ(Translate("missing key"), "missing key");
}

TEST_F(MessagesTest, OfTwoLinesWithOneKeyTheFirstInSortedOrderWins) {
  LoadMessageTableFromText("Stop=Zebra\nSTOP=alpha\n");
  EXPECT_EQ(Translate("Stop"), "alpha");
}

TEST_F(MessagesTest, ReadsKernelMessageFileFoundIgnoringCase) {
  test::TempDir dir;
  dir.Write("kernel/message.ini", "Stack Overflow.=Stapelüberlauf.\r\n");
  SetKernelDirectory(dir.Path());
  EXPECT_EQ(Translate("Stack Overflow."), "Stapelüberlauf.");
}

TEST_F(MessagesTest, MissingFileMeansEnglish) {
  test::TempDir dir;
  SetKernelDirectory(dir.Path());
  EXPECT_EQ(Translate("Stack Overflow."), "Stack Overflow.");
}

TEST_F(MessagesTest, NativeTextsAreShiftJis) {
  EXPECT_EQ(Native("Native\xE9\x96\xA2\xE6\x95\xB0"), "Native\x8A\xD6\x90\x94");
}

}  // namespace
}  // namespace vorda::tools
