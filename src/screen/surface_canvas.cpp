// The surface's canvas: filled rectangles, lines and filled polygons in one
// colour, clipped at the surface's edges. Coordinates may be anything an
// int32 holds; the work done is bounded by the surface's size, never by
// how far outside it a shape reaches.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "screen/pixel_ops.h"
#include "screen/surface.h"

namespace vorda {

void Surface::FillRect(Rect rect, uint32_t deviceValue) {
  // The two corners in either order: a rectangle given from its right or
  // bottom corner is the same rectangle. Right and bottom stay outside.
  const int64_t left = std::max<int64_t>(0, std::min(rect.left, rect.right));
  const int64_t right = std::min<int64_t>(width_, std::max(rect.left, rect.right));
  const int64_t top = std::max<int64_t>(0, std::min(rect.top, rect.bottom));
  const int64_t bottom = std::min<int64_t>(height_, std::max(rect.top, rect.bottom));
  if (left >= right || top >= bottom) return;
  for (int64_t y = top; y < bottom; ++y) std::fill_n(pixels_.data() + y * width_ + left, right - left, deviceValue);
}

void Surface::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t deviceValue) {
  // Bresenham's line: one pixel per step along the longer axis (n steps,
  // the end point not drawn). Pixel k sits at k steps along that axis and
  // at round(k * m / n) along the other (m its length), a half rounded away
  // from the start. Only the steps whose long-axis coordinate lies on the
  // surface are walked.
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
  const int64_t across = alongX ? std::llabs(dy) : std::llabs(dx);
  if (steps == 0 || pixels_.empty()) return;
  const int64_t majorStart = alongX ? x1 : y1, minorStart = alongX ? y1 : x1;
  const int64_t majorSign = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorSign = (alongX ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorSize = alongX ? width_ : height_, minorSize = alongX ? height_ : width_;

  int64_t first = majorSign > 0 ? -majorStart : majorStart - majorSize + 1;
  int64_t end = first + majorSize;
  first = std::max<int64_t>(first, 0);
  end = std::min(end, steps);
  if (first >= end) return;

  // The minor offset is floor((2 k m + n) / 2n), kept as quotient and
  // remainder and advanced by 2m each step.
  const int64_t denominator = 2 * steps;
  const pixels::WideInt numerator = pixels::WideInt(2) * first * across + steps;
  int64_t offset = static_cast<int64_t>(numerator / denominator);
  int64_t remainder = static_cast<int64_t>(numerator % denominator);
  for (int64_t k = first; k < end; ++k) {
    const int64_t major = majorStart + majorSign * k;
    const int64_t minor = minorStart + minorSign * offset;
    if (minor >= 0 && minor < minorSize) {
      const int64_t x = alongX ? major : minor, y = alongX ? minor : major;
      pixels_[static_cast<size_t>(y * width_ + x)] = deviceValue;
    }
    remainder += 2 * across;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

void Surface::FillPolygon(std::span<const Point> points, uint32_t deviceValue) {
  // The inside by the even-odd rule (a point is inside when a ray from it
  // crosses the outline an odd number of times), sampled at pixel centres:
  // pixel (X, Y) is filled when (X + 1/2, Y + 1/2) is inside. Then the
  // outline itself, as a one-pixel pen of the same colour draws it, so that
  // every vertex and edge is covered however thin the polygon is.
  if (points.size() < 2 || pixels_.empty()) return;
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (const Point& p : points) top = std::min<int64_t>(top, p.y), bottom = std::max<int64_t>(bottom, p.y);
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, height_);

  // The crossings of one row; kept between calls, so a frame of polygons
  // does not allocate.
  thread_local std::vector<double> crossings;
  for (int64_t y = top; y < bottom; ++y) {
    const double centre = double(y) + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // Vertices lie on whole rows and the centre never does, so each edge
      // either clearly crosses this row or clearly does not.
      if ((a.y < centre) == (b.y < centre)) continue;
      crossings.push_back(a.x + (centre - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixels whose centre lies in [from, to).
      const int64_t from = std::max<double>(0, std::ceil(crossings[i] - 0.5));
      const int64_t to = std::min<double>(width_, std::ceil(crossings[i + 1] - 0.5));
      if (from < to) std::fill_n(pixels_.data() + y * width_ + from, to - from, deviceValue);
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    Line(a.x, a.y, b.x, b.y, deviceValue);
  }
}

}  // namespace vorda
