// A drawing surface: a rectangle of 32-bit pixels in memory, and every
// operation the kernel draws with: copies that skip a colour key (also
// mirrored left-right), scaled copies, blended copies, rotated copies,
// lines, filled rectangles and polygons, text, and reading a pixel. Every
// operation is clipped at all four edges of the destination and of the
// source. Drawing is plain software, so every pixel is the same on every
// machine and can be tested.
//
// Pixels are 0x00RRGGBB ("device values"). The kernel's colours are 24-bit
// values with red in the low byte (0x00BBGGRR); ColorMatch turns one into
// the other.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/large_block_allocator.h"
#include "screen/geometry.h"

namespace vorda {

// What text is drawn in: a font name (empty: the default), its size in
// points, and its style.
struct FontSpec {
  std::string_view name;
  int32_t size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class Surface {
 public:
  Surface() = default;
  Surface(int32_t width, int32_t height) { SetSize(width, height); }

  // Exactly that size, every pixel 0; 0 or less in either releases it.
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Rect ClientRect() const { return {0, 0, width_, height_}; }

  // Row-major pixels, `Width()` to a row.
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }

  // The device value of a kernel colour (0x00BBGGRR to 0x00RRGGBB).
  static uint32_t ColorMatch(uint32_t color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  }

  // The colour key of every transparent draw from this surface.
  void SetTransparentColor(uint32_t deviceValue) { transparent_ = deviceValue; }
  uint32_t TransparentColor() const { return transparent_; }

  // The stored value at (x, y); 0 outside.
  uint32_t ReadPixel(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
  }

  // 1:1 copy of `source`'s rectangle to (x, y); with `transparent`, source
  // pixels equal to the source's colour key are skipped. A rectangle given
  // as (W - l, t, W - r, b), W the source's width (so left > right), copies
  // (l, t, r, b) mirrored left-right.
  void Draw(int32_t x, int32_t y, Rect sourceRect, const Surface& source, bool transparent);
  // Scaled copy of the source rectangle into the destination rectangle:
  // each destination pixel shows the source pixel under its centre. The
  // source rectangle may be mirrored as for Draw.
  void StretchDraw(Rect destination, Rect sourceRect, const Surface& source, bool transparent);
  // The same, blended: alpha 255 is opaque, 0 leaves the destination;
  // each channel is (s * alpha + d * (255 - alpha)) / 255 rounded to nearest.
  void AlphaDraw(Rect destination, Rect sourceRect, const Surface& source, bool transparent, int32_t alpha);
  // The source rectangle scaled to width x height and turned by `angle` in
  // 256ths of a turn about the point (pivotX, pivotY) of it (0.5, 0.5 is
  // its middle), which lands on (centerX, centerY). Positive angles turn
  // clockwise on the screen; a mirrored source rectangle or a negative
  // width mirrors (both together mirror once), a negative height turns
  // upside down. The exact sampling is described in surface_rotated.cpp.
  void RotatedDraw(int32_t centerX, int32_t centerY, int32_t width, int32_t height, Rect sourceRect,
                   const Surface& source, double pivotX, double pivotY, bool transparent, int32_t angle);
  void RotatedAlphaDraw(int32_t centerX, int32_t centerY, int32_t width, int32_t height, Rect sourceRect,
                        const Surface& source, double pivotX, double pivotY, bool transparent, int32_t angle,
                        int32_t alpha);

  // The canvas: device values. A rectangle's right and bottom edges are
  // not filled; its corners may come in either order.
  void FillRect(Rect rect, uint32_t deviceValue);
  // From (x1, y1) to (x2, y2) by Bresenham's rule; the end point is not
  // drawn.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t deviceValue);
  // The inside by the even-odd rule at pixel centres, and the outline.
  void FillPolygon(std::span<const Point> points, uint32_t deviceValue);
  // Text (Shift-JIS bytes) with its top-left corner at (x, y), on a clear
  // background; and the size it takes.
  void TextOut(int32_t x, int32_t y, std::string_view text, const FontSpec& font, uint32_t deviceValue);
  static Point TextExtent(std::string_view text, const FontSpec& font);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t transparent_ = 0;
  std::vector<uint32_t, platform::LargeBlockAllocator<uint32_t>> pixels_;
};

}  // namespace vorda
