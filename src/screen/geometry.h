// Points and rectangles of the screen, in pixels. A rectangle's right and
// bottom edges are exclusive: (0, 0, 2, 2) covers four pixels.
#pragma once

#include <cstdint>

namespace vorda {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

}  // namespace vorda
