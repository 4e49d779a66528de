// Sprite sheets made by tests: white images with 1-pixel red frames around
// blue insides, saved as BMP files; and a capture of the console lines and
// message boxes the code under test produces.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/image_file.h"
#include "resources/paths.h"
#include "screen/geometry.h"
#include "support/temp_dir.h"
#include "tools/report/system_log.h"

namespace vorda::test {

inline constexpr uint32_t kSheetWhite = 0xFFFFFF;
inline constexpr uint32_t kFrameRed = 0xFF0000;
inline constexpr uint32_t kInsideBlue = 0x0000FF;

struct PaintedPixel {
  Point at;
  uint32_t color;
};

// A white image with a red frame on each rectangle's outline (its corners
// inclusive) and its inside blue, then the extra pixels.
inline device::Image PaintSheet(int32_t width, int32_t height, const std::vector<Rect>& frames,
                                const std::vector<PaintedPixel>& extra = {}) {
  device::Image image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, kSheetWhite)};
  auto put = [&](int32_t x, int32_t y, uint32_t color) { image.pixels[static_cast<size_t>(y) * width + x] = color; };
  for (const Rect& f : frames) {
    for (int32_t y = f.top; y <= f.bottom; ++y)
      for (int32_t x = f.left; x <= f.right; ++x)
        put(x, y, (x == f.left || x == f.right || y == f.top || y == f.bottom) ? kFrameRed : kInsideBlue);
  }
  for (const PaintedPixel& p : extra) put(p.at.x, p.at.y, p.color);
  return image;
}

// Saves the image as a BMP below the folder; answers its kernel path.
inline std::string SaveSheet(const TempDir& folder, const std::string& name, const device::Image& image) {
  std::string nativePath = (std::filesystem::path(folder.Path()) / name).string();
  std::string error;
  EXPECT_TRUE(device::SaveImageFile(image, nativePath, &error)) << error;
  return ToKernelPath(nativePath);
}

// Console lines and message boxes while it lives.
class LogCapture {
 public:
  LogCapture() {
    tools::SetLogSink({[this](std::string_view line) { lines.emplace_back(line); },
                       [this](std::string_view report) { reports.emplace_back(report); },
                       [this](std::string_view box) { boxes.emplace_back(box); }});
  }
  ~LogCapture() { tools::ResetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines, reports, boxes;
};

}  // namespace vorda::test
