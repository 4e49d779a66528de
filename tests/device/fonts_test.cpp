// Fonts: the default font shows Japanese, masks are as large as the text
// is measured, unknown names fall back to the default, sizes scale.
#include "device/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorda::test {
namespace {

using device::FontRequest;
using device::MeasureText;
using device::RenderText;

// Builds a request from a family name, a size and a bold flag. The tests use an empty name for the
// default font.
FontRequest Font(std::string name, int32_t size, bool bold = false) {
  FontRequest request;
  request.name = std::move(name);
  request.size = size;
  request.bold = bold;
  return request;
}

TEST(Fonts, MaskHasTheMeasuredSizeAndSomeFullCoverage) {
  // Each text is measured and rendered at the same request, so both must agree on the extent.
  for (const char* text : {"Hello", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}) {  // and "Japanese" in kanji
    int32_t width = 0, height = 0;
    MeasureText(text, Font("", 24), width, height);
    const device::TextMask mask = RenderText(text, Font("", 24));
    ASSERT_GT(width, 0) << text;
    EXPECT_EQ(mask.width, width) << text;
    EXPECT_EQ(mask.height, height) << text;
    // Coverage is one byte per pixel, width times height of them.
    ASSERT_EQ(mask.coverage.size(), size_t(width) * size_t(height));
    // At least one pixel is fully covered (255). The next check needs more zero pixels than one
    // row's width.
    EXPECT_EQ(*std::max_element(mask.coverage.begin(), mask.coverage.end()), 255) << text;
    EXPECT_GT(std::count(mask.coverage.begin(), mask.coverage.end(), 0), width) << "the background is clear";
  }
}

// A font without Japanese would draw the same empty box for every kana.
TEST(Fonts, DefaultFontHasDistinctJapaneseGlyphs) {
  const auto a = RenderText("\xE3\x81\x82", Font("", 32));  // hiragana a
  const auto i = RenderText("\xE3\x81\x84", Font("", 32));  // hiragana i
  ASSERT_FALSE(a.coverage.empty());
  // The two kana must render to different coverage, not the same shape.
  EXPECT_NE(a.coverage, i.coverage);
}

TEST(Fonts, UnknownNamesTakeTheDefaultFont) {
  const auto fallback = RenderText("\xE3\x81\x82", Font("No Such Font Family 12345", 32));
  const auto standard = RenderText("\xE3\x81\x82", Font("", 32));
  // An unknown family gives exactly the default font's pixels at the same size.
  EXPECT_EQ(fallback.coverage, standard.coverage);
}

TEST(Fonts, SizeAndBoldChangeTheExtent) {
  int32_t smallWidth = 0, smallHeight = 0, largeWidth = 0, largeHeight = 0, boldWidth = 0, boldHeight = 0;
  MeasureText("Wide text", Font("", 12), smallWidth, smallHeight);
  MeasureText("Wide text", Font("", 36), largeWidth, largeHeight);
  MeasureText("Wide text", Font("", 12, true), boldWidth, boldHeight);
  // Tripling the size from 12 to 36 must more than double both width and height. Bold may not be
  // narrower, and must change the pixels.
  EXPECT_GT(largeWidth, 2 * smallWidth);
  EXPECT_GT(largeHeight, 2 * smallHeight);
  EXPECT_GE(boldWidth, smallWidth);
  EXPECT_NE(RenderText("Wide text", Font("", 12, true)).coverage, RenderText("Wide text", Font("", 12)).coverage);
}

TEST(Fonts, EmptyTextAndSizelessFontsDrawNothing) {
  // Starting at -1 shows that MeasureText writes both outputs even for empty text.
  int32_t width = -1, height = -1;
  MeasureText("", Font("", 16), width, height);
  EXPECT_EQ(width, 0);
  EXPECT_GT(height, 0) << "one line high";
  EXPECT_TRUE(RenderText("", Font("", 16)).coverage.empty());
  // A size of zero, like the negative size below, gives a zero extent and an empty mask.
  MeasureText("A", Font("", 0), width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_TRUE(RenderText("A", Font("", -3)).coverage.empty());
}

}  // namespace
}  // namespace vorda::test
