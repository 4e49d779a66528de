// The surface's straight copies: 1:1 (plain, colour-keyed, mirrored),
// scaled and blended, each clipped at every edge of destination and source.
#include <gtest/gtest.h>

#include <climits>

#include "screen/surface.h"
#include "surface_test_support.h"

namespace vorda::test {
namespace {

// A 1:1 copy of source to (x, y); each probe names the sheet pixel expected there, S(x, y), or B
// where the canvas must stay as it was.
struct DrawCase {
  const char* name;
  int32_t x, y;
  Rect source;
  std::vector<Probe> probes;
};

// An 8 x 6 sheet drawn onto a 10 x 8 canvas. A mirrored rectangle is
// written as callers pass it: (8 - l, t, 8 - r, b) for (l, t, r, b).
const std::vector<DrawCase> kDrawCases = {
    {"inside", 2, 1, {1, 1, 4, 3}, {{2, 1, S(1, 1)}, {4, 2, S(3, 2)}, {5, 1, B}, {1, 1, B}, {2, 3, B}, {2, 0, B}}},
    {"destination left edge", -2, 0, {0, 0, 4, 2}, {{0, 0, S(2, 0)}, {1, 1, S(3, 1)}, {2, 0, B}}},
    {"destination top edge", 0, -1, {0, 0, 3, 3}, {{0, 0, S(0, 1)}, {2, 1, S(2, 2)}, {0, 2, B}, {3, 0, B}}},
    {"destination right edge", 8, 0, {0, 0, 4, 1}, {{8, 0, S(0, 0)}, {9, 0, S(1, 0)}, {7, 0, B}, {8, 1, B}}},
    {"destination bottom edge", 0, 7, {0, 0, 2, 3}, {{0, 7, S(0, 0)}, {1, 7, S(1, 0)}, {0, 6, B}}},
    {"source left edge", 3, 0, {-2, 0, 2, 1}, {{3, 0, B}, {4, 0, B}, {5, 0, S(0, 0)}, {6, 0, S(1, 0)}, {7, 0, B}}},
    {"source top edge", 0, 2, {0, -1, 1, 1}, {{0, 2, B}, {0, 3, S(0, 0)}, {0, 4, B}}},
    {"source right edge", 0, 0, {6, 0, 10, 1}, {{0, 0, S(6, 0)}, {1, 0, S(7, 0)}, {2, 0, B}, {3, 0, B}}},
    {"source bottom edge", 0, 0, {0, 5, 1, 8}, {{0, 0, S(0, 5)}, {0, 1, B}, {0, 2, B}}},
    {"all outside to the left", -4, 0, {0, 0, 4, 1}, {{0, 0, B}}},
    {"all outside below", 0, 8, {0, 0, 4, 1}, {{0, 7, B}}},
    {"far away", INT32_MAX, INT32_MIN, {0, 0, 4, 4}, {{0, 0, B}, {9, 7, B}}},
    {"extreme rectangle", 0, 0, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {{0, 0, B}, {1, 1, B}, {9, 7, B}}},
    {"empty rectangle", 0, 0, {3, 3, 3, 5}, {{0, 0, B}}},
    {"mirrored", 0, 0, {7, 0, 4, 2}, {{0, 0, S(3, 0)}, {1, 0, S(2, 0)}, {2, 0, S(1, 0)}, {3, 0, B}, {0, 1, S(3, 1)}}},
    {"mirrored, destination left edge", -1, 0, {7, 0, 4, 1}, {{0, 0, S(2, 0)}, {1, 0, S(1, 0)}, {2, 0, B}}},
    {"mirrored, destination right edge", 8, 0, {7, 0, 4, 1}, {{8, 0, S(3, 0)}, {9, 0, S(2, 0)}, {7, 0, B}}},
    {"mirrored, source left edge", 0, 0, {10, 0, 6, 1}, {{0, 0, S(1, 0)}, {1, 0, S(0, 0)}, {2, 0, B}, {3, 0, B}}},
    {"mirrored, source right edge", 0, 0, {2, 0, -2, 1}, {{0, 0, B}, {1, 0, B}, {2, 0, S(7, 0)}, {3, 0, S(6, 0)}}},
    {"mirrored, source bottom edge", 0, 0, {8, 4, 6, 9}, {{0, 0, S(1, 4)}, {0, 1, S(1, 5)}, {0, 2, B}}},
};

// Worked for "mirrored": {7, 0, 4, 2} stands for (1, 0, 4, 2), columns 1 to 3 read right to left,
// so canvas columns 0, 1, 2 get sheet columns 3, 2, 1 and column 3 stays B; in "source left edge"
// sheet columns -2 and -1 are skipped without moving the rest, leaving canvas 3 and 4 as B and
// sheet column 0 at 5.
TEST(SurfaceDraw, CopiesAndClipsAtEveryEdge) {
  const Surface sheet = Sheet(8, 6);
  for (const DrawCase& c : kDrawCases) {
    Surface canvas = Canvas(10, 8);
    // No colour key: a plain copy.
    canvas.Draw(c.x, c.y, c.source, sheet, false);
    ExpectProbes(canvas, c.probes, c.name);
  }
}

// A sprite draws a pattern centred on its position: a pattern 33 wide at
// x = 100 starts at 100 - 33 div 2 = 84.
TEST(SurfaceDraw, ThirtyThreePixelPatternAtHundredStartsAtEightyFour) {
  const Surface sheet = Sheet(40, 3);
  const Rect pattern{1, 1, 34, 2};
  Surface canvas = Canvas(200, 3);
  // 33 / 2 = 16, so the copy starts at 84 and covers columns 84 to 116.
  canvas.Draw(100 - pattern.Width() / 2, 0, pattern, sheet, true);
  ExpectProbes(canvas, {{83, 0, B}, {84, 0, S(1, 1)}, {100, 0, S(17, 1)}, {116, 0, S(33, 1)}, {117, 0, B}},
               "33 wide at 100");
}

// Rows long enough for the wide steps of the copy, with the key at the
// first, last and inner places of those steps.
TEST(SurfaceDraw, ColourKeySkipsExactlyTheKeyPixels) {
  constexpr uint32_t kKey = 0x00FF00;
  const int32_t width = 21;
  Surface sheet = Sheet(width, 2);
  // Keyed columns of row 1: both ends (0 and 20), the adjacent pairs 3, 4 and 15, 16, and 9 in
  // between.
  for (int32_t x : {0, 3, 4, 9, 15, 16, 20}) sheet.Pixels()[width + x] = kKey;
  sheet.SetTransparentColor(kKey);
  for (bool mirrored : {false, true}) {
    for (bool transparent : {false, true}) {
      Surface canvas = Canvas(width, 1);
      // A full-row rectangle with left and right swapped reads the row right to left, so canvas
      // column x shows sheet column width - 1 - x.
      const Rect row = mirrored ? Rect{width, 1, 0, 2} : Rect{0, 1, width, 2};
      canvas.Draw(0, 0, row, sheet, transparent);
      for (int32_t x = 0; x < width; ++x) {
        const int32_t from = mirrored ? width - 1 - x : x;
        const uint32_t pixel = sheet.ReadPixel(from, 1);
        // With transparency off, key pixels are copied like any other.
        const uint32_t expected = transparent && pixel == kKey ? B : pixel;
        EXPECT_EQ(canvas.ReadPixel(x, 0), expected)
            << "x " << x << (mirrored ? " mirrored" : "") << (transparent ? " transparent" : " opaque");
      }
    }
  }
}

TEST(SurfaceDraw, ColourKeyIsTheSourcesOwn) {
  Surface sheet = Sheet(2, 1);
  sheet.SetTransparentColor(S(1, 0));
  Surface canvas = Canvas(4, 1);
  canvas.SetTransparentColor(S(0, 0));  // the destination's key plays no part
  canvas.Draw(0, 0, {0, 0, 2, 1}, sheet, true);
  ExpectProbes(canvas, {{0, 0, S(0, 0)}, {1, 0, B}}, "key of the source");
}

TEST(SurfaceDraw, OntoItselfReadsTheOriginalPixels) {
  Surface sheet = Sheet(6, 1);
  // Source and destination are the same surface and overlap; a copy writing column 1 before
  // reading it would repeat S(0, 0) along the row, yet (2, 0) must show S(1, 0).
  sheet.Draw(1, 0, {0, 0, 5, 1}, sheet, false);
  ExpectProbes(sheet, {{0, 0, S(0, 0)}, {1, 0, S(0, 0)}, {2, 0, S(1, 0)}, {5, 0, S(4, 0)}}, "shifted right by one");
}

struct StretchCase {
  const char* name;
  Rect destination;
  Rect source;
  std::vector<Probe> probes;
};

// Each destination pixel shows the source pixel under its centre.
// clang-format off
const std::vector<StretchCase> kStretchCases = {
    {"twice as large", {0, 0, 8, 4}, {0, 0, 4, 2},
     {{0, 0, S(0, 0)}, {1, 1, S(0, 0)}, {2, 0, S(1, 0)}, {7, 3, S(3, 1)}, {6, 2, S(3, 1)}, {8, 0, B}, {0, 4, B}}},
    {"half as large", {0, 0, 2, 1}, {0, 0, 4, 2}, {{0, 0, S(1, 1)}, {1, 0, S(3, 1)}, {2, 0, B}}},
    {"three to two", {0, 0, 2, 1}, {0, 0, 3, 1}, {{0, 0, S(0, 0)}, {1, 0, S(2, 0)}}},
    {"destination left edge", {-2, 0, 6, 1}, {0, 0, 4, 1},
     {{0, 0, S(1, 0)}, {1, 0, S(1, 0)}, {3, 0, S(2, 0)}, {5, 0, S(3, 0)}, {6, 0, B}}},
    {"destination top edge", {0, -2, 1, 2}, {0, 0, 1, 2}, {{0, 0, S(0, 1)}, {0, 1, S(0, 1)}, {0, 2, B}}},
    {"destination right and bottom edges", {8, 6, 12, 10}, {0, 0, 2, 2},
     {{8, 6, S(0, 0)}, {9, 7, S(0, 0)}, {9, 6, S(0, 0)}, {7, 6, B}, {8, 5, B}}},
    {"source left edge", {0, 0, 8, 1}, {-1, 0, 3, 1}, {{0, 0, B}, {1, 0, B}, {2, 0, S(0, 0)}, {7, 0, S(2, 0)}}},
    {"source bottom edge", {0, 0, 1, 4}, {0, 5, 1, 7}, {{0, 0, S(0, 5)}, {0, 1, S(0, 5)}, {0, 2, B}, {0, 3, B}}},
    {"mirrored", {0, 0, 8, 1}, {8, 0, 4, 1}, {{0, 0, S(3, 0)}, {1, 0, S(3, 0)}, {6, 0, S(0, 0)}, {7, 0, S(0, 0)}}},
    {"empty destination", {5, 5, 5, 9}, {0, 0, 4, 1}, {{5, 5, B}}},
};
// clang-format on

TEST(SurfaceStretchDraw, SamplesPixelCentresAndClips) {
  const Surface sheet = Sheet(8, 6);
  for (const StretchCase& c : kStretchCases) {
    Surface canvas = Canvas(10, 8);
    // Worked for "half as large": canvas pixel (0, 0) has its centre at 0.5, which is 1.0 on both
    // source axes at 2:1, so it shows S(1, 1); in "source left edge" the source starts at -1, so
    // canvas 0 and 1 map to -0.75 and -0.25, off the sheet, and stay B.
    canvas.StretchDraw(c.destination, c.source, sheet, false);
    ExpectProbes(canvas, c.probes, c.name);
  }
}

TEST(SurfaceStretchDraw, SkipsTheColourKey) {
  Surface sheet = Sheet(2, 1);
  // Keyed on S(0, 0); doubled, that pixel covers canvas 0 and 1, which stay B.
  sheet.SetTransparentColor(S(0, 0));
  Surface canvas = Canvas(4, 1);
  canvas.StretchDraw({0, 0, 4, 1}, {0, 0, 2, 1}, sheet, true);
  ExpectProbes(canvas, {{0, 0, B}, {1, 0, B}, {2, 0, S(1, 0)}, {3, 0, S(1, 0)}}, "keyed stretch");
}

TEST(SurfaceAlphaDraw, BlendsEachChannelRoundedToNearest) {
  const Surface sheet = OrangeAndKey();
  for (const BlendCase& c : kBlendCases) {
    Surface canvas(3, 1);
    // Filled first so the blend has a known colour under it.
    canvas.FillRect(canvas.ClientRect(), kUnder);
    // The 2 x 1 source goes 1:1 into a 2 x 1 destination with the key on; only column 0 is
    // blended, and column 2 lies beyond the destination.
    canvas.AlphaDraw({0, 0, 2, 1}, {0, 0, 2, 1}, sheet, true, c.alpha);
    ExpectProbes(canvas, {{0, 0, c.blended}, {1, 0, kUnder}, {2, 0, kUnder}}, "alpha " + std::to_string(c.alpha));
  }
}

TEST(SurfaceAlphaDraw, ClipsLikeTheScaledCopy) {
  const Surface sheet = Sheet(4, 4);
  Surface canvas(4, 4);
  // At alpha 255 and 1:1 scale, canvas (0, 0) is destination (2, 2) and shows S(2, 2); past column
  // and row 1 the canvas keeps its initial 0.
  canvas.AlphaDraw({-2, -2, 2, 2}, {0, 0, 4, 4}, sheet, false, 255);
  ExpectProbes(canvas, {{0, 0, S(2, 2)}, {1, 1, S(3, 3)}, {2, 0, 0}, {0, 2, 0}}, "clipped at top left");
}

TEST(SurfaceSize, SetSizeClearsAndNothingReleases) {
  Surface surface(3, 2);
  EXPECT_EQ(surface.ClientRect().right, 3);
  EXPECT_EQ(surface.ClientRect().bottom, 2);
  surface.FillRect(surface.ClientRect(), 7);
  // Shrinking clears every pixel, not only the cut column: (1, 1) was 7.
  surface.SetSize(2, 2);
  EXPECT_EQ(surface.ReadPixel(1, 1), 0u);
  EXPECT_EQ(surface.ReadPixel(2, 0), 0u) << "outside reads 0";
  // A zero width releases the surface, and its height becomes 0 too.
  surface.SetSize(0, 5);
  EXPECT_EQ(surface.Width(), 0);
  EXPECT_EQ(surface.Height(), 0);
  // Drawing onto and from a released surface does nothing.
  const Surface sheet = Sheet(2, 2);
  // Drawing onto the released surface must do nothing.
  surface.Draw(0, 0, {0, 0, 2, 2}, sheet, false);
  Surface canvas = Canvas(2, 2);
  // Drawing from it leaves the destination B.
  canvas.Draw(0, 0, {0, 0, 2, 2}, surface, false);
  EXPECT_EQ(canvas.ReadPixel(0, 0), B);
}

TEST(SurfaceColorMatch, KernelColoursHaveRedInTheLowByte) {
  // Red and blue bytes trade places: 0x123456 becomes 0x563412 while green, 0x34, stays.
  EXPECT_EQ(Surface::ColorMatch(0x0000FF), 0xFF0000u);
  EXPECT_EQ(Surface::ColorMatch(0x123456), 0x563412u);
}

}  // namespace
}  // namespace vorda::test
