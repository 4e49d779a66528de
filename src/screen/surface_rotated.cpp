// Rotated copies: the source rectangle scaled to width x height and turned
// about a pivot point of it, which lands on a given point of the surface.
//
// The sampling, exactly: pixel (X, Y) of a surface covers the square
// [X, X + 1) x [Y, Y + 1), and (centerX, centerY) is a point of that grid
// (a pixel's top-left corner). The drawn image is the box [0, w) x [0, h)
// (w, h the drawn width and height) with the pivot at (pivotX * w,
// pivotY * h). A turn by `angle` 256ths of a full turn (64 is a quarter;
// positive turns clockwise as seen on the screen, whose y axis points down)
// maps the box onto the surface, pivot onto the centre point. Each
// destination pixel whose centre (X + 1/2, Y + 1/2) maps back inside the
// box (left and top edges in, right and bottom out) shows the source pixel
// under that point: offset floor(u * sourceWidth / w), floor(v *
// sourceHeight / h) in the source rectangle. So a quarter, half or
// three-quarter turn of an unscaled image moves whole pixels, and angle 0
// at scale 1 with the pivot in the middle draws what the 1:1 copy draws at
// (centerX - w div 2, centerY - h div 2) for even sizes.
//
// The inverse mapping runs in 48.16 fixed point, one addition per pixel,
// and each row's span of drawn pixels is solved exactly beforehand, so the
// inner loop tests nothing but the colour key.
#include <algorithm>
#include <array>
#include <cmath>

#include "screen/pixel_ops.h"
#include "screen/surface.h"

namespace vorda {

using pixels::Blend;
using pixels::CeilDiv;
using pixels::FloorDiv;

namespace {

constexpr int kFractionBits = 16;
constexpr double kOne = 1 << kFractionBits;
// Drawn sizes and source rectangles beyond this, and pivots farther than
// kFarthestPivot sizes from the image, draw nothing: it keeps every
// fixed-point value far inside 64 bits.
constexpr int64_t kLargestSide = 1 << 16;
constexpr double kFarthestPivot = 64;

// Sine and cosine of each 256th of a turn. The quarter turns are exact (the
// library's cos(pi / 2) is not quite 0), so turned images stay on whole
// pixels.
struct TurnTable {
  std::array<double, 256> sine{}, cosine{};
  TurnTable() {
    for (int i = 0; i < 256; ++i) {
      sine[i] = std::sin(i * (2 * M_PI / 256));
      cosine[i] = std::cos(i * (2 * M_PI / 256));
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
      static constexpr double kSine[4] = {0, 1, 0, -1};
      sine[quarter * 64] = kSine[quarter];
      cosine[quarter * 64] = kSine[(quarter + 1) % 4];
    }
  }
};

const TurnTable& Turns() {
  static const TurnTable table;
  return table;
}

// The n (counted from 0) for which start + step * n lies in [low, high).
struct Span {
  int64_t first;
  int64_t end;
};

Span SolveSpan(int64_t start, int64_t step, int64_t low, int64_t high) {
  if (step == 0) return start >= low && start < high ? Span{INT64_MIN / 4, INT64_MAX / 4} : Span{0, 0};
  if (step > 0) return {CeilDiv(low - start, step), CeilDiv(high - start, step)};
  return {FloorDiv(start - high, -step) + 1, FloorDiv(start - low, -step) + 1};
}

int64_t ToFixed(double value) { return std::llround(value * kOne); }

// What one row of a rotated copy reads: source pixel (k, m) of the
// rectangle is from[corner + m * rowStep + k * columnStep], and each step
// right on the destination moves (u, v) by (uPerX, vPerX).
struct RowSampling {
  const uint32_t* from;
  int64_t corner, rowStep, columnStep;
  int64_t uPerX, vPerX;
  uint32_t key, weight;
};

// `count` destination pixels from (u, v) on, four at a time: the four
// source pixels are fetched one by one, then keyed and blended together.
// The key test and the blend are compiled in or out.
template <bool kKeyed, bool kBlended>
void DrawRow(uint32_t* to, int64_t count, int64_t u, int64_t v, const RowSampling& sampling) {
  const RowSampling s = sampling;  // a copy the stores to `to` cannot change
  auto next = [&] {
    const uint32_t pixel = s.from[s.corner + (v >> kFractionBits) * s.rowStep + (u >> kFractionBits) * s.columnStep];
    u += s.uPerX;
    v += s.vPerX;
    return pixel;
  };
  const pixels::Pixels4 keys = pixels::Pixels4{} + s.key;
  int64_t n = 0;
  for (; n + 4 <= count; n += 4) {
    const uint32_t a = next(), b = next(), c = next(), d = next();
    const pixels::Pixels4 fetched = {a, b, c, d};
    const pixels::Pixels4 under = pixels::Load4(to + n);
    pixels::Pixels4 drawn = kBlended ? pixels::Blend4(fetched, under, s.weight) : fetched;
    if (kKeyed) drawn = pixels::Unless(reinterpret_cast<pixels::Pixels4>(fetched == keys), drawn, under);
    pixels::Store4(to + n, drawn);
  }
  for (; n < count; ++n) {
    const uint32_t pixel = next();
    if (kKeyed && pixel == s.key) continue;
    to[n] = kBlended ? Blend(pixel, to[n], s.weight) : pixel;
  }
}

}  // namespace

void Surface::RotatedDraw(int32_t centerX, int32_t centerY, int32_t width, int32_t height, Rect sourceRect,
                          const Surface& source, double pivotX, double pivotY, bool transparent, int32_t angle) {
  RotatedAlphaDraw(centerX, centerY, width, height, sourceRect, source, pivotX, pivotY, transparent, angle, 255);
}

void Surface::RotatedAlphaDraw(int32_t centerX, int32_t centerY, int32_t width, int32_t height, Rect sourceRect,
                               const Surface& source, double pivotX, double pivotY, bool transparent, int32_t angle,
                               int32_t alpha) {
  if (alpha <= 0) return;
  if (&source == this) {
    Surface snapshot(source);
    RotatedAlphaDraw(centerX, centerY, width, height, sourceRect, snapshot, pivotX, pivotY, transparent, angle, alpha);
    return;
  }
  const pixels::SourceArea area = pixels::ResolveSource(sourceRect, source.width_);
  const Rect& s = area.rect;
  const int64_t drawnWidth = std::abs(int64_t(width)), drawnHeight = std::abs(int64_t(height));
  const int64_t sourceWidth = int64_t(s.right) - s.left, sourceHeight = int64_t(s.bottom) - s.top;
  if (s.Empty() || drawnWidth == 0 || drawnHeight == 0 || pixels_.empty() || source.pixels_.empty()) return;
  if (drawnWidth > kLargestSide || drawnHeight > kLargestSide || sourceWidth > kLargestSide ||
      sourceHeight > kLargestSide || !(std::abs(pivotX) <= kFarthestPivot) || !(std::abs(pivotY) <= kFarthestPivot))
    return;
  // A mirrored source rectangle or a negative width mirrors left-right
  // (both together still mirror once: a caller passing both means one
  // mirror); a negative height turns the image upside down.
  const bool mirrored = area.mirrored || width < 0;
  const bool flipped = height < 0;

  const int turn = angle & 255;  // any angle, negative too, modulo a full turn
  const double sine = Turns().sine[turn], cosine = Turns().cosine[turn];
  const double pivotU = pivotX * double(drawnWidth), pivotV = pivotY * double(drawnHeight);

  // The box's corners on the surface bound the pixels to visit.
  double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  for (double u : {0.0, double(drawnWidth)}) {
    for (double v : {0.0, double(drawnHeight)}) {
      const double x = centerX + cosine * (u - pivotU) - sine * (v - pivotV);
      const double y = centerY + sine * (u - pivotU) + cosine * (v - pivotV);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  const int64_t firstX = std::max<int64_t>(0, int64_t(std::floor(left)));
  const int64_t endX = std::min<int64_t>(width_, int64_t(std::ceil(right)));
  const int64_t firstY = std::max<int64_t>(0, int64_t(std::floor(top)));
  const int64_t endY = std::min<int64_t>(height_, int64_t(std::ceil(bottom)));
  if (firstX >= endX || firstY >= endY) return;

  // Inverse mapping from the centre of pixel (firstX, firstY), in source
  // pixels: u = pivotU + cos * qx + sin * qy, v = pivotV - sin * qx + cos * qy
  // with q the offset from the centre point, scaled by source / drawn size.
  const double scaleU = double(sourceWidth) / double(drawnWidth);
  const double scaleV = double(sourceHeight) / double(drawnHeight);
  const double qx = firstX + 0.5 - centerX, qy = firstY + 0.5 - centerY;
  const int64_t originU = ToFixed(scaleU * (pivotU + cosine * qx + sine * qy));
  const int64_t originV = ToFixed(scaleV * (pivotV - sine * qx + cosine * qy));
  const int64_t uPerX = ToFixed(scaleU * cosine), uPerY = ToFixed(scaleU * sine);
  const int64_t vPerX = ToFixed(-scaleV * sine), vPerY = ToFixed(scaleV * cosine);

  // Offsets (k, m) into the source rectangle that exist on the source: the
  // pixel drawn is the one at index `corner` + k * columnStep + m * rowStep.
  const int64_t lowU = std::max<int64_t>(0, mirrored ? int64_t(s.right) - source.width_ : -int64_t(s.left));
  const int64_t highU = std::min<int64_t>(sourceWidth, mirrored ? int64_t(s.right) : int64_t(source.width_) - s.left);
  const int64_t lowV = std::max<int64_t>(0, flipped ? int64_t(s.bottom) - source.height_ : -int64_t(s.top));
  const int64_t highV = std::min<int64_t>(sourceHeight, flipped ? int64_t(s.bottom) : int64_t(source.height_) - s.top);
  if (lowU >= highU || lowV >= highV) return;
  const int64_t columnStep = mirrored ? -1 : 1;
  const int64_t rowStep = flipped ? -int64_t(source.width_) : int64_t(source.width_);
  const int64_t corner = (flipped ? s.bottom - 1 : s.top) * int64_t(source.width_) + (mirrored ? s.right - 1 : s.left);

  const RowSampling sampling{source.pixels_.data(),
                             corner,
                             rowStep,
                             columnStep,
                             uPerX,
                             vPerX,
                             source.transparent_,
                             static_cast<uint32_t>(std::min(alpha, 255))};
  const bool blended = sampling.weight < 255;
  auto* const drawRow = transparent ? (blended ? DrawRow<true, true> : DrawRow<true, false>)
                                    : (blended ? DrawRow<false, true> : DrawRow<false, false>);
  for (int64_t y = firstY; y < endY; ++y) {
    const int64_t rowU = originU + (y - firstY) * uPerY;
    const int64_t rowV = originV + (y - firstY) * vPerY;
    const Span alongU = SolveSpan(rowU, uPerX, lowU << kFractionBits, highU << kFractionBits);
    const Span alongV = SolveSpan(rowV, vPerX, lowV << kFractionBits, highV << kFractionBits);
    const int64_t first = std::max({alongU.first, alongV.first, int64_t(0)});
    const int64_t end = std::min({alongU.end, alongV.end, endX - firstX});
    if (first < end)
      drawRow(pixels_.data() + y * width_ + firstX + first, end - first, rowU + first * uPerX, rowV + first * vPerX,
              sampling);
  }
}

}  // namespace vorda
