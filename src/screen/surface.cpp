// The surface's size and its straight copies: the 1:1 copy (the hot path of
// every frame: each sprite is one), the scaled copy and the blended copy.
// Clipping never moves what is drawn: pixels that would land outside the
// destination, or come from outside the source, are simply not drawn.
#include "screen/surface.h"

#include <algorithm>
#include <cstring>

#include "screen/pixel_ops.h"

namespace vorda {

using pixels::Blend;
using pixels::ResolveSource;
using pixels::SourceArea;

void Surface::SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    decltype(pixels_)().swap(pixels_);
    return;
  }
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  width_ = width;
  height_ = height;
}

void Surface::Draw(int32_t x, int32_t y, Rect sourceRect, const Surface& source, bool transparent) {
  if (&source == this) {
    // Drawing a surface onto itself: read from a snapshot, so that rows
    // already written are never read again.
    Surface snapshot(source);
    Draw(x, y, sourceRect, snapshot, transparent);
    return;
  }
  const SourceArea area = ResolveSource(sourceRect, source.width_);
  const Rect& s = area.rect;
  if (s.Empty() || pixels_.empty() || source.pixels_.empty()) return;

  // Column i of the rectangle (0 <= i < w) lands on x + i and comes from
  // source column l + i, or r - 1 - i when mirrored; row j likewise from
  // t + j. Keep the i and j for which all of those exist.
  const int64_t w = int64_t(s.right) - s.left, h = int64_t(s.bottom) - s.top;
  const int64_t firstColumn =
      std::max<int64_t>({0, -int64_t(x), area.mirrored ? int64_t(s.right) - source.width_ : -int64_t(s.left)});
  const int64_t endColumn =
      std::min<int64_t>({w, int64_t(width_) - x, area.mirrored ? int64_t(s.right) : int64_t(source.width_) - s.left});
  const int64_t firstRow = std::max<int64_t>({0, -int64_t(y), -int64_t(s.top)});
  const int64_t endRow = std::min<int64_t>({h, int64_t(height_) - y, int64_t(source.height_) - s.top});
  if (firstColumn >= endColumn || firstRow >= endRow) return;

  const auto n = static_cast<int32_t>(endColumn - firstColumn);
  uint32_t* to = pixels_.data() + (y + firstRow) * width_ + (x + firstColumn);
  const uint32_t* sourceRow = source.pixels_.data() + (s.top + firstRow) * source.width_;
  const uint32_t key = source.transparent_;
  for (int64_t row = firstRow; row < endRow; ++row, to += width_, sourceRow += source.width_) {
    if (area.mirrored) {
      const uint32_t* end = sourceRow + (s.right - firstColumn);
      if (transparent)
        pixels::CopyRowKeyedMirrored(to, end, n, key);
      else
        pixels::CopyRowMirrored(to, end, n);
    } else {
      const uint32_t* from = sourceRow + (s.left + firstColumn);
      if (transparent)
        pixels::CopyRowKeyed(to, from, n, key);
      else
        std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint32_t));
    }
  }
}

namespace {

// Which source pixel a destination pixel of a scaled copy shows: the one
// under its centre. Destination pixel i of `count` (taken from `first` on)
// shows source offset floor((i + 1/2) * size / count), counted exactly in
// integers, one step at a time.
class CentreSampler {
 public:
  CentreSampler(int64_t size, int64_t count, int64_t first) : denominator_(2 * count) {
    const pixels::WideInt numerator = (pixels::WideInt(2) * first + 1) * size;
    offset_ = static_cast<int64_t>(numerator / denominator_);
    remainder_ = static_cast<int64_t>(numerator % denominator_);
    stepOffset_ = 2 * size / denominator_;
    stepRemainder_ = 2 * size % denominator_;
  }
  int64_t Offset() const { return offset_; }
  void Next() {
    offset_ += stepOffset_;
    remainder_ += stepRemainder_;
    if (remainder_ >= denominator_) {
      remainder_ -= denominator_;
      ++offset_;
    }
  }

 private:
  int64_t denominator_;
  int64_t offset_ = 0, remainder_ = 0, stepOffset_ = 0, stepRemainder_ = 0;
};

}  // namespace

void Surface::StretchDraw(Rect destination, Rect sourceRect, const Surface& source, bool transparent) {
  AlphaDraw(destination, sourceRect, source, transparent, 255);
}

void Surface::AlphaDraw(Rect destination, Rect sourceRect, const Surface& source, bool transparent, int32_t alpha) {
  if (alpha <= 0) return;
  if (&source == this) {
    Surface snapshot(source);
    AlphaDraw(destination, sourceRect, snapshot, transparent, alpha);
    return;
  }
  const SourceArea area = ResolveSource(sourceRect, source.width_);
  const Rect& s = area.rect;
  if (s.Empty() || destination.Empty() || pixels_.empty() || source.pixels_.empty()) return;

  const int64_t destinationWidth = int64_t(destination.right) - destination.left;
  const int64_t destinationHeight = int64_t(destination.bottom) - destination.top;
  const int64_t sourceWidth = int64_t(s.right) - s.left, sourceHeight = int64_t(s.bottom) - s.top;
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t(destination.left));
  const int64_t endColumn = std::min<int64_t>(destinationWidth, int64_t(width_) - destination.left);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t(destination.top));
  const int64_t endRow = std::min<int64_t>(destinationHeight, int64_t(height_) - destination.top);
  if (firstColumn >= endColumn || firstRow >= endRow) return;

  const uint32_t key = source.transparent_;
  const auto weight = static_cast<uint32_t>(std::min(alpha, 255));
  CentreSampler rows(sourceHeight, destinationHeight, firstRow);
  for (int64_t row = firstRow; row < endRow; ++row, rows.Next()) {
    const int64_t sourceY = s.top + rows.Offset();
    if (sourceY < 0 || sourceY >= source.height_) continue;
    const uint32_t* sourceRow = source.pixels_.data() + sourceY * source.width_;
    uint32_t* line = pixels_.data() + (destination.top + row) * width_;
    CentreSampler columns(sourceWidth, destinationWidth, firstColumn);
    for (int64_t column = firstColumn; column < endColumn; ++column, columns.Next()) {
      const int64_t sourceX = area.mirrored ? s.right - 1 - columns.Offset() : s.left + columns.Offset();
      if (sourceX < 0 || sourceX >= source.width_) continue;
      const uint32_t pixel = sourceRow[sourceX];
      if (transparent && pixel == key) continue;
      uint32_t& to = line[destination.left + column];
      to = weight == 255 ? pixel : Blend(pixel, to, weight);
    }
  }
}

}  // namespace vorda
