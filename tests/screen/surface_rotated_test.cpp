// Rotated copies: quarter turns move whole pixels (clockwise on the screen
// for positive angles), an odd angle turns the image's outline, and the
// copy is scaled, mirrored, blended, keyed and clipped like the others.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "screen/surface.h"
#include "surface_test_support.h"

namespace vorda::test {
namespace {

struct RotatedCase {
  const char* name;
  int32_t centerX, centerY, width, height;
  Rect source;
  int32_t angle;
  std::vector<Probe> probes;
  double pivotX = 0.5, pivotY = 0.5;
};

// A 4 x 2 sheet turned about its middle onto a 20 x 20 canvas.
// clang-format off
const std::vector<RotatedCase> kRotatedCases = {
    {"angle 0 covers [8, 12) x [9, 11)", 10, 10, 4, 2, {0, 0, 4, 2}, 0,
     {{8, 9, S(0, 0)}, {11, 10, S(3, 1)}, {7, 9, B}, {12, 9, B}, {8, 8, B}, {8, 11, B}}},
    {"angle 64: the top row becomes the right column", 10, 10, 4, 2, {0, 0, 4, 2}, 64,
     {{10, 8, S(0, 0)}, {9, 8, S(0, 1)}, {10, 11, S(3, 0)}, {9, 11, S(3, 1)},
      {11, 8, B}, {8, 8, B}, {10, 7, B}, {10, 12, B}}},
    {"angle 128: upside down", 10, 10, 4, 2, {0, 0, 4, 2}, 128,
     {{11, 10, S(0, 0)}, {8, 9, S(3, 1)}, {8, 10, S(3, 0)}, {12, 10, B}, {8, 11, B}}},
    {"angle 192: the top row becomes the left column", 10, 10, 4, 2, {0, 0, 4, 2}, 192,
     {{9, 11, S(0, 0)}, {10, 11, S(0, 1)}, {9, 8, S(3, 0)}, {11, 8, B}, {9, 12, B}}},
    {"angle -64 is angle 192", 10, 10, 4, 2, {0, 0, 4, 2}, -64,
     {{9, 11, S(0, 0)}, {10, 11, S(0, 1)}, {9, 8, S(3, 0)}}},
    {"angle 256 + 64 is angle 64", 10, 10, 4, 2, {0, 0, 4, 2}, 320, {{10, 8, S(0, 0)}, {9, 11, S(3, 1)}}},
    {"scaled to 8 x 4", 10, 10, 8, 4, {0, 0, 4, 2}, 0,
     {{6, 8, S(0, 0)}, {7, 9, S(0, 0)}, {8, 8, S(1, 0)}, {13, 11, S(3, 1)}, {14, 8, B}, {6, 12, B}}},
    {"mirrored source rectangle", 10, 10, 4, 2, {4, 0, 0, 2}, 0,
     {{8, 9, S(3, 0)}, {11, 9, S(0, 0)}, {11, 10, S(0, 1)}}},
    {"negative width mirrors", 10, 10, -4, 2, {0, 0, 4, 2}, 0, {{8, 9, S(3, 0)}, {11, 9, S(0, 0)}}},
    {"both together mirror once", 10, 10, -4, 2, {4, 0, 0, 2}, 0, {{8, 9, S(3, 0)}, {11, 9, S(0, 0)}}},
    {"negative height turns upside down", 10, 10, 4, -2, {0, 0, 4, 2}, 0, {{8, 9, S(0, 1)}, {8, 10, S(0, 0)}}},
    {"pivot at the top-left corner", 10, 10, 4, 2, {0, 0, 4, 2}, 0,
     {{10, 10, S(0, 0)}, {13, 11, S(3, 1)}, {9, 10, B}}, 0.0, 0.0},
    {"pivot at the top-left corner, angle 64", 10, 10, 4, 2, {0, 0, 4, 2}, 64,
     {{9, 10, S(0, 0)}, {8, 10, S(0, 1)}, {9, 13, S(3, 0)}, {10, 10, B}}, 0.0, 0.0},
    {"clipped at the top-left corner", 0, 0, 4, 2, {0, 0, 4, 2}, 0,
     {{0, 0, S(2, 1)}, {1, 0, S(3, 1)}, {2, 0, B}}},
    {"clipped at the bottom-right corner", 20, 20, 4, 2, {0, 0, 4, 2}, 0,
     {{18, 19, S(0, 0)}, {19, 19, S(1, 0)}, {17, 19, B}, {18, 18, B}}},
    {"source partly outside the sheet", 10, 10, 4, 2, {-2, 0, 2, 2}, 0,
     {{8, 9, B}, {9, 9, B}, {10, 9, S(0, 0)}, {11, 10, S(1, 1)}}},
    {"far away", INT32_MIN, INT32_MAX, 4, 2, {0, 0, 4, 2}, 32, {{0, 19, B}, {0, 0, B}}},
    {"zero width", 10, 10, 0, 2, {0, 0, 4, 2}, 0, {{10, 10, B}, {9, 9, B}}},
};
// clang-format on

TEST(SurfaceRotatedDraw, TurnsScalesMirrorsAndClips) {
  const Surface sheet = Sheet(4, 2);
  for (const RotatedCase& c : kRotatedCases) {
    Surface canvas = Canvas(20, 20);
    canvas.RotatedDraw(c.centerX, c.centerY, c.width, c.height, c.source, sheet, c.pivotX, c.pivotY, false, c.angle);
    ExpectProbes(canvas, c.probes, c.name);
  }
}

// At angle 0 with the pivot in the middle, a rotated copy of an even-sized
// image lands where the 1:1 copy of a sprite centred there does.
TEST(SurfaceRotatedDraw, AngleZeroMatchesTheCentredCopy) {
  const Surface sheet = Sheet(6, 4);
  Surface rotated = Canvas(16, 16), copied = Canvas(16, 16);
  rotated.RotatedDraw(7, 9, 6, 4, {0, 0, 6, 4}, sheet, 0.5, 0.5, false, 0);
  copied.Draw(7 - 6 / 2, 9 - 4 / 2, {0, 0, 6, 4}, sheet, false);
  EXPECT_EQ(PaintedPixels(rotated), PaintedPixels(copied));
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(rotated.ReadPixel(x, y), copied.ReadPixel(x, y)) << x << ", " << y;
}

// An eighth of a turn (32) makes a square a diamond, turned clockwise: the
// top half of the image moves to the upper right.
TEST(SurfaceRotatedDraw, EighthTurnMakesADiamond) {
  constexpr uint32_t kTop = 0xAA0000, kBottom = 0x0000AA;
  Surface sheet(8, 8);
  sheet.FillRect({0, 0, 8, 4}, kTop);
  sheet.FillRect({0, 4, 8, 8}, kBottom);
  Surface canvas = Canvas(100, 100);
  canvas.RotatedDraw(50, 50, 8, 8, {0, 0, 8, 8}, sheet, 0.5, 0.5, false, 32);
  // Pixel centres within |dx| + |dy| <= 4 * sqrt 2 of (50, 50) are inside.
  ExpectProbes(canvas,
               {{50, 45, kTop},
                {54, 49, kTop},
                {52, 47, kTop},
                {47, 52, kBottom},
                {45, 50, kBottom},
                {46, 46, B},
                {53, 53, B},
                {56, 50, B},
                {50, 56, B}},
               "eighth turn");
  // Exactly the 60 pixel centres inside, none outside.
  const auto painted = PaintedPixels(canvas);
  for (auto [x, y] : painted) EXPECT_LE(std::abs(x + 0.5 - 50) + std::abs(y + 0.5 - 50), 4 * std::sqrt(2.0));
  EXPECT_EQ(painted.size(), 60u);
}

TEST(SurfaceRotatedDraw, SkipsTheColourKeyAndBlends) {
  const Surface sheet = OrangeAndKey();
  for (const BlendCase& c : kBlendCases) {
    Surface canvas(4, 2);
    canvas.FillRect(canvas.ClientRect(), kUnder);
    // Half a turn of the 2 x 1 image about its middle (2, 1): its pixel
    // centres land on (1, 1), keyed, and (2, 1).
    canvas.RotatedAlphaDraw(2, 1, 2, 1, {0, 0, 2, 1}, sheet, 0.5, 0.5, true, 128, c.alpha);
    ExpectProbes(canvas, {{2, 1, c.blended}, {1, 1, kUnder}, {3, 1, kUnder}, {2, 0, kUnder}},
                 "alpha " + std::to_string(c.alpha));
  }
}

}  // namespace
}  // namespace vorda::test
