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

}  // namespace
}  // namespace vorda::platform
