#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace vorda::platform {
namespace {

TEST(TextEncoding, ShiftJisRoundTrip) {
  // "関数" in Shift-JIS is 8A D6 90 94.
  const std::string sjis = "\x8A\xD6\x90\x94";
  EXPECT_EQ(SjisToUtf8(sjis), "\xE9\x96\xA2\xE6\x95\xB0");
  EXPECT_EQ(Utf8ToSjis("\xE9\x96\xA2\xE6\x95\xB0"), sjis);
}

TEST(TextEncoding, AsciiPassesThroughAndBadBytesAreMarked) {
  EXPECT_EQ(SjisToUtf8("plain text"), "plain text");
  // A lead byte at the very end does not decode; the rest still comes out.
  EXPECT_EQ(SjisToUtf8("ab\x81"), "ab\xEF\xBF\xBD");
  // Single-byte katakana (0xB1 is "ｱ").
  EXPECT_EQ(SjisToUtf8("\xB1"), "\xEF\xBD\xB1");
}

TEST(TextEncoding, FilesAreTakenAsUtf8OnlyWhenTheyAreUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    TextFileEncoding encoding;
  };
  const Case cases[] = {
      {"plain ASCII", "print(1);", TextFileEncoding::Ascii},
      {"UTF-8 Japanese", "print(\"\xE9\x96\xA2\xE6\x95\xB0\");", TextFileEncoding::Utf8},
      {"a byte-order mark before ASCII", "\xEF\xBB\xBFprint(1);", TextFileEncoding::Utf8},
      {"Shift-JIS Japanese", "print(\"\x8A\xD6\x90\x94\");", TextFileEncoding::ShiftJis},
      {"single-byte katakana", "\xB1\xB2", TextFileEncoding::ShiftJis},
      {"UTF-8 cut inside a character", "a\xE9\x96", TextFileEncoding::ShiftJis},
      {"an overlong UTF-8 form", "\xC0\xAF", TextFileEncoding::ShiftJis},
      {"a UTF-8 surrogate", "\xED\xA0\x80", TextFileEncoding::ShiftJis},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectTextFileEncoding(c.bytes), c.encoding) << c.what;
}

TEST(TextEncoding, KernelTextOfAFileIsShiftJis) {
  const std::string sjis = "\x8A\xD6\x90\x94";
  EXPECT_EQ(ToKernelText("\xE9\x96\xA2\xE6\x95\xB0"), sjis);
  EXPECT_EQ(ToKernelText("\xEF\xBB\xBF\xE9\x96\xA2\xE6\x95\xB0"), sjis);
  EXPECT_EQ(ToKernelText("\xEF\xBB\xBF" "abc"), "abc");  // split: a hex escape would swallow "abc"
  EXPECT_EQ(ToKernelText(sjis), sjis);
  EXPECT_EQ(ToKernelText("abc"), "abc");
}

// A file the kernel writes back keeps the encoding it was read in.
TEST(TextEncoding, AFileWrittenBackKeepsItsFormat) {
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"UTF-8", "<a v=\"\xE9\x96\xA2\xE6\x95\xB0\"/>"},
      {"UTF-8 behind a byte-order mark", "\xEF\xBB\xBF<a v=\"\xE9\x96\xA2\"/>"},
      {"a byte-order mark before ASCII", "\xEF\xBB\xBF<a/>"},
      {"Shift-JIS", "<a v=\"\x8A\xD6\x90\x94\"/>"},
      {"plain ASCII", "<a/>"},
  };
  for (const Case& c : cases) {
    TextFileFormat format = DetectTextFileFormat(c.file);
    EXPECT_EQ(FromKernelText(ToKernelText(c.file), format), c.file) << c.what;
  }
  // Japanese text that reaches a file read as plain ASCII is written in the
  // kernel's Shift-JIS.
  EXPECT_EQ(FromKernelText("\x8A\xD6", DetectTextFileFormat("<a/>")), "\x8A\xD6");
  EXPECT_EQ(FromKernelText("\x8A\xD6", DetectTextFileFormat("\xEF\xBB\xBF<a/>")), "\xEF\xBB\xBF\xE9\x96\xA2");
}

}  // namespace
}  // namespace vorda::platform
