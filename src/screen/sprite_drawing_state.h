// What the Sprite natives remember between calls: the adjust offset taken
// off every recorded position, the polygon point table that
// "_n_fillPolygon" reads, the current font that text sprites take, and the
// font last used for text on each canvas (what "native_textExtent"
// measures with). All of it persists until changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/geometry.h"
#include "screen/surface.h"

namespace vorda {

struct FontChoice {
  std::string name;  // empty: the default font
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct SpriteDrawingState {
  static constexpr int32_t kPolygonPoints = 100;

  Point adjust;
  std::array<Point, kPolygonPoints> polygon{};
  FontChoice currentFont;
  // The canvas text was last drawn on, and in which font.
  const Surface* fontCanvas = nullptr;
  FontChoice canvasFont;
};

SpriteDrawingState& DrawingState();

}  // namespace vorda
