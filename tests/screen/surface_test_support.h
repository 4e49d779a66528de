// What the surface tests share: a sheet whose every pixel is different, a
// canvas filled with a background, and probes (a pixel and the value it
// must hold).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/surface.h"

namespace vorda::test {

inline constexpr uint32_t kBackground = 0xEEEEEE;

// The sheet's pixel at (x, y): row and column in the two low bytes.
inline constexpr uint32_t SheetPixel(int32_t x, int32_t y) { return 0x010000u * uint32_t(y + 1) + uint32_t(x + 1); }

// Shorthands for the tables of cases.
inline constexpr uint32_t B = kBackground;
inline constexpr uint32_t S(int32_t x, int32_t y) { return SheetPixel(x, y); }

inline Surface Sheet(int32_t width, int32_t height) {
  Surface sheet(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) sheet.Pixels()[y * width + x] = SheetPixel(x, y);
  return sheet;
}

inline Surface Canvas(int32_t width, int32_t height) {
  Surface canvas(width, height);
  canvas.FillRect(canvas.ClientRect(), kBackground);
  return canvas;
}

// Blending: a 2 x 1 sheet of an orange pixel and then its colour key,
// drawn over blue. Per alpha the orange gives red (255 a + 127) div 255,
// green (128 a + 127) div 255 and blue (255 (255 - a) + 127) div 255;
// alphas beyond 0..255 count as the nearest end.
inline constexpr uint32_t kUnder = 0x0000FF;

struct BlendCase {
  int32_t alpha;
  uint32_t blended;
};

inline const std::vector<BlendCase> kBlendCases = {
    {0, kUnder}, {128, 0x80407F}, {255, 0xFF8000}, {1000, 0xFF8000}, {-5, kUnder}};

inline Surface OrangeAndKey() {
  Surface sheet(2, 1);
  sheet.Pixels()[0] = 0xFF8000;
  sheet.Pixels()[1] = 0x00FF00;
  sheet.SetTransparentColor(0x00FF00);
  return sheet;
}

struct Probe {
  int32_t x;
  int32_t y;
  uint32_t value;
};

inline void ExpectProbes(const Surface& surface, const std::vector<Probe>& probes, const std::string& what) {
  for (const Probe& p : probes)
    EXPECT_EQ(surface.ReadPixel(p.x, p.y), p.value) << what << " at (" << p.x << ", " << p.y << ")";
}

// Every pixel not equal to the background, as (x, y) pairs in row order.
inline std::vector<std::pair<int32_t, int32_t>> PaintedPixels(const Surface& surface) {
  std::vector<std::pair<int32_t, int32_t>> painted;
  for (int32_t y = 0; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x)
      if (surface.ReadPixel(x, y) != kBackground) painted.emplace_back(x, y);
  return painted;
}

}  // namespace vorda::test
