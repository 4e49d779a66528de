/*
 * Exercises the translation table that maps English message keys to shown texts, with global
 * settings. Tables load either from text or from message files found under a kernel directory, one
 * file per language. Lookups match keys ignoring case but keeping spaces, and return the key
 * itself when nothing matches. Language codes are lowercased, and anything that is not a plain
 * name falls back to English. TearDown restores English and an empty kernel directory, since the
 * language and directory outlive each test.
 */
#include "tools/report/messages.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorda::tools {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLanguage("en");
    SetKernelDirectory("");
  }
};

TEST_F(MessagesTest, TranslatesByCaseInsensitiveKeyKeepingSpaces) {
  // A line without "=" is skipped, and "Empty=" yields no text, so "Empty" comes back as its own
  // key. An unknown key is returned unchanged.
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
  // Two keys differing only in case are one key. Here the second line's text is the one read, so
  // file order does not decide.
  LoadMessageTableFromText("Stop=Zebra\nSTOP=alpha\n");
  EXPECT_EQ(Translate("Stop"), "alpha");
}

TEST_F(MessagesTest, ReadsKernelMessageFileFoundIgnoringCase) {
  test::TempDir dir;
  // The folder is named "kernel" here and "Kernel" below, and both are found. The trailing "\r" is
  // not part of the text read.
  dir.Write("kernel/message.ini", "Stack Overflow.=Pila llena.\r\n");
  SetKernelDirectory(dir.Path());
  EXPECT_EQ(Translate("Stack Overflow."), "Pila llena.");
}

TEST_F(MessagesTest, MissingFileMeansEnglish) {
  test::TempDir dir;
  SetKernelDirectory(dir.Path());
  EXPECT_EQ(Translate("Stack Overflow."), "Stack Overflow.");
}

TEST_F(MessagesTest, EachLanguageReadsItsOwnTable) {
  test::TempDir dir;
  dir.Write("Kernel/message.ini", "Ready=Ready.\n");
  dir.Write("Kernel/message.ja.ini", "Ready=ja\n");
  dir.Write("Kernel/message.pt-br.ini", "Ready=pt\n");
  SetKernelDirectory(dir.Path());
  struct Case {
    const char* code;
    const char* language;  // as kept
    const char* ready;     // what "Ready" reads
  };
  // Each code sets the kept language and the table read. Codes are lowercased, an empty code means
  // English, and codes with "/" or ".." are refused. "fr" is kept even though it has no table.
  for (const Case& c : {Case{"en", "en", "Ready."}, Case{"ja", "ja", "ja"}, Case{"JA", "ja", "ja"},
                        Case{"pt-BR", "pt-br", "pt"}, Case{"", "en", "Ready."},
                        // Not a plain name: never part of a path.
                        Case{"../ja", "en", "Ready."}, Case{"ja/x", "en", "Ready."},
                        // A language without a table shows the keys.
                        Case{"fr", "fr", "Ready"}}) {
    SetLanguage(c.code);
    EXPECT_EQ(Language(), c.language) << c.code;
    EXPECT_EQ(Translate("Ready"), c.ready) << c.code;
  }
}

TEST_F(MessagesTest, TableFileNames) {
  EXPECT_EQ(MessageFileName("en"), "message.ini");
  EXPECT_EQ(MessageFileName("EN"), "message.ini");
  EXPECT_EQ(MessageFileName("ja"), "message.ja.ini");
  EXPECT_EQ(MessageFileName(""), "message.ini");
  // A path-like code yields the English file name, never a name that leaves the folder.
  EXPECT_EQ(MessageFileName("a/../../b"), "message.ini");
}

// The table is written in UTF-8, but lookups pass Native() keys and expect Native() texts, so
// entries are stored converted.
TEST_F(MessagesTest, AUtf8TableIsReadAsShiftJis) {
  test::TempDir dir;
  // "サウンド調整" as key, "音" as text, both in UTF-8.
  dir.Write("Kernel/message.ja.ini",
            "\xE3\x82\xB5\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\x89\xE8\xAA\xBF\xE6\x95\xB4=\xE9\x9F\xB3\r\n");
  SetKernelDirectory(dir.Path());
  SetLanguage("ja");
  EXPECT_EQ(Translate(Native("\xE3\x82\xB5\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\x89\xE8\xAA\xBF\xE6\x95\xB4")),
            Native("\xE9\x9F\xB3"));
}

TEST_F(MessagesTest, NativeTextsAreShiftJis) {
  // Plain ASCII passes through unchanged, while the six UTF-8 bytes after it become four bytes.
  EXPECT_EQ(Native("Native\xE9\x96\xA2\xE6\x95\xB0"), "Native\x8A\xD6\x90\x94");
}

}  // namespace
}  // namespace vorda::tools
