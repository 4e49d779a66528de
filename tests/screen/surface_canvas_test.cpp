// The canvas: lines (every octant, end point left out, clipped however far
// they reach), filled rectangles, filled polygons (concave and
// self-crossing), and text inside its extent.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "screen/surface.h"
#include "surface_test_support.h"

namespace vorda::test {
namespace {

constexpr uint32_t kInk = 0x123456;
using Pixels = std::vector<std::pair<int32_t, int32_t>>;

struct LineCase {
  const char* name;
  int32_t x1, y1, x2, y2;
  Pixels expected;
};

// A pixel per step along the longer axis; across it the nearest row or
// column, a half rounded away from the start.
// clang-format off
const std::vector<LineCase> kLineCases = {
    {"right, a little down", 5, 5, 9, 6, {{5, 5}, {6, 5}, {7, 6}, {8, 6}}},
    {"right, a little up", 5, 5, 9, 4, {{7, 4}, {8, 4}, {5, 5}, {6, 5}}},
    {"left, a little down", 5, 5, 1, 6, {{4, 5}, {5, 5}, {2, 6}, {3, 6}}},
    {"left, a little up", 5, 5, 1, 4, {{2, 4}, {3, 4}, {4, 5}, {5, 5}}},
    {"down, a little right", 5, 5, 6, 9, {{5, 5}, {5, 6}, {6, 7}, {6, 8}}},
    {"down, a little left", 5, 5, 4, 9, {{5, 5}, {5, 6}, {4, 7}, {4, 8}}},
    {"up, a little right", 5, 5, 6, 1, {{6, 2}, {6, 3}, {5, 4}, {5, 5}}},
    {"up, a little left", 5, 5, 4, 1, {{4, 2}, {4, 3}, {5, 4}, {5, 5}}},
    {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    {"vertical upward", 3, 7, 3, 4, {{3, 5}, {3, 6}, {3, 7}}},
    {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
    {"a point draws nothing", 4, 4, 4, 4, {}},
    {"clipped at the left", -5, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}}},
    {"across the surface from outside", -4, 0, 12, 8,
     {{0, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}}},
    {"from far outside", -2000000000, 1, 2000000000, 1,
     {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
    {"all outside", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, {}},
};
// clang-format on

TEST(SurfaceLine, BresenhamWithoutItsEndPoint) {
  // Worked for "right, a little down": four steps along x while y goes 5, 5.25, 5.5, 5.75; the
  // half at the third step rounds away from the start to 6, giving (7, 6), and the end (9, 6) is
  // left out; "from far outside" spans 4000000000, more than int32_t holds.
  for (const LineCase& c : kLineCases) {
    Surface canvas = Canvas(10, 10);
    canvas.Line(c.x1, c.y1, c.x2, c.y2, kInk);
    Pixels expected = c.expected;
    // Sorted by row, then column, to match the order PaintedPixels is compared in; the cases list
    // pixels in stepping order.
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(PaintedPixels(canvas), expected) << c.name;
  }
}

struct RectCase {
  const char* name;
  Rect rect;
  Pixels expected;
};

// Rectangles are half-open, reversed corners are put in order, and the last case is one column at
// INT32_MIN, wholly off the canvas.
const std::vector<RectCase> kRectCases = {
    {"right and bottom edges excluded", {2, 1, 4, 3}, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
    {"corners given the other way round", {4, 3, 2, 1}, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
    {"clipped at the top left", {-5, -5, 1, 2}, {{0, 0}, {0, 1}}},
    {"clipped at the bottom right", {4, 3, 100, 100}, {{4, 3}, {5, 3}}},
    {"empty", {3, 3, 3, 6}, {}},
    {"extreme values", {INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MAX}, {}},
};

TEST(SurfaceFillRect, FillsExactlyTheRectangle) {
  for (const RectCase& c : kRectCases) {
    Surface canvas = Canvas(6, 4);
    canvas.FillRect(c.rect, kInk);
    EXPECT_EQ(PaintedPixels(canvas), c.expected) << c.name;
  }
}

TEST(SurfaceFillPolygon, ConcaveShapeLeavesItsNotchEmpty) {
  // A "C" open to the right: the notch (5..8, 4..5) stays empty.
  const std::vector<Point> shape = {{1, 1}, {9, 1}, {9, 3}, {4, 3}, {4, 6}, {9, 6}, {9, 8}, {1, 8}};
  Surface canvas = Canvas(12, 10);
  canvas.FillPolygon(shape, kInk);
  // The vertices (9, 1) and (1, 8) must be inked; (10, 4) and (0, 4) lie outside the C on the
  // notch's rows.
  ExpectProbes(canvas,
               {{2, 4, kInk},
                {6, 2, kInk},
                {6, 7, kInk},
                {8, 2, kInk},
                {9, 1, kInk},
                {1, 8, kInk},
                {6, 4, kBackground},
                {7, 5, kBackground},
                {8, 4, kBackground},
                {10, 4, kBackground},
                {0, 4, kBackground},
                {5, 0, kBackground},
                {5, 9, kBackground}},
               "C shape");
}

TEST(SurfaceFillPolygon, EvenOddRuleLeavesTheStarsMiddle) {
  // A five-pointed star drawn in one stroke: its middle is crossed twice.
  const std::vector<Point> star = {{50, 10}, {73, 81}, {13, 37}, {87, 37}, {27, 81}};
  Surface canvas = Canvas(100, 100);
  canvas.FillPolygon(star, kInk);
  ExpectProbes(canvas, {{50, 50, kBackground}, {50, 20, kInk}, {20, 39, kInk}, {80, 39, kInk}, {50, 5, kBackground}},
               "star");
}

TEST(SurfaceFillPolygon, TriangleIsFilledByPixelCentresWithItsOutline) {
  const std::vector<Point> triangle = {{0, 0}, {8, 0}, {0, 8}};
  Surface canvas = Canvas(10, 10);
  canvas.FillPolygon(triangle, kInk);
  // (3, 3) has its centre inside; (5, 4) has it outside and is off the
  // outline; (4, 4) is on the outline from (8, 0) to (0, 8).
  ExpectProbes(canvas,
               {{3, 3, kInk}, {4, 4, kInk}, {8, 0, kInk}, {0, 8, kInk}, {5, 4, kBackground}, {9, 0, kBackground}},
               "triangle");
}

TEST(SurfaceFillPolygon, HugeCoordinatesFillTheSurfaceQuickly) {
  // The triangle spans 2000000000 rows and columns; the 10 x 10 surface lies inside it, so all 100
  // pixels must be painted.
  const std::vector<Point> huge = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
  Surface canvas = Canvas(10, 10);
  canvas.FillPolygon(huge, kInk);
  EXPECT_EQ(PaintedPixels(canvas).size(), 100u);
}

TEST(SurfaceText, DrawsInsideItsExtentAndNothingOutside) {
  // Shift-JIS for "Ab" and for the two kanji of "Japan".
  for (std::string_view text : {std::string_view("Ab"), std::string_view("\x93\xFA\x96\x7B")}) {
    const FontSpec font{"", 20};
    const Point extent = Surface::TextExtent(text, font);
    // A zero extent would mean no usable font, and the checks below could prove nothing.
    ASSERT_GT(extent.x, 0) << "a font is installed";
    ASSERT_GT(extent.y, 0);
    // A 10-pixel margin around the extent, so ink outside the box would land on the canvas and be
    // caught.
    Surface canvas = Canvas(extent.x + 10, extent.y + 10);
    canvas.TextOut(3, 4, text, font, kInk);
    int32_t inked = 0;
    for (auto [x, y] : PaintedPixels(canvas)) {
      EXPECT_TRUE(x >= 3 && x < 3 + extent.x && y >= 4 && y < 4 + extent.y) << "painted outside at " << x << ", " << y;
      // Only pixels exactly kInk are counted; edge pixels may carry blended colours and still
      // count as painted above.
      inked += canvas.ReadPixel(x, y) == kInk;
    }
    EXPECT_GT(inked, 10) << "full-coverage pixels take the text colour";
  }
}

TEST(SurfaceText, JapaneseTextHasFullWidthGlyphs) {
  const FontSpec font{"", 20};
  const Point kanji = Surface::TextExtent("\x93\xFA\x96\x7B", font);
  const Point letters = Surface::TextExtent("ii", font);
  // 36 allows 18 pixels for each of the two characters at a 20-pixel font; two narrow letters must
  // come out narrower.
  EXPECT_GE(kanji.x, 36) << "two full-width characters at 20 pixels";
  EXPECT_LT(letters.x, kanji.x);
}

TEST(SurfaceText, ClippedTextDrawsOnlyOnTheSurface) {
  const FontSpec font{"", 24};
  Surface canvas = Canvas(8, 8);
  // Starting at (-6, -9) most of the glyph falls above and left of the canvas, the second call
  // near its right and bottom; the test asks only that some ink lands.
  canvas.TextOut(-6, -9, "W", font, kInk);
  canvas.TextOut(4, 3, "W", font, kInk);
  EXPECT_FALSE(PaintedPixels(canvas).empty());
}

TEST(SurfaceText, EmptyAndSizelessTextDrawNothing) {
  Surface canvas = Canvas(20, 20);
  canvas.TextOut(0, 0, "", FontSpec{"", 12}, kInk);
  // A size of 0 paints nothing and also measures 0 wide.
  canvas.TextOut(0, 0, "A", FontSpec{"", 0}, kInk);
  EXPECT_TRUE(PaintedPixels(canvas).empty());
  EXPECT_EQ(Surface::TextExtent("A", FontSpec{"", 0}).x, 0);
}

}  // namespace
}  // namespace vorda::test
