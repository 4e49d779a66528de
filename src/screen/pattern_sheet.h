// One sprite sheet cut into patterns: the sheet's surface and the
// rectangles found on it (`TPatRects`), each with the colour that stands
// for "transparent" inside it (`TPatElem`). The pattern cache makes and
// owns sheets; the pattern list strings them together under global pattern
// numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "screen/geometry.h"
#include "screen/surface.h"

namespace vorda {

// One pattern: the inside of a frame on its sheet (right and bottom
// exclusive) and its transparent colour, the device value of the frame's
// top-left corner.
struct TPatElem {
  Rect rect;
  uint32_t transparentColor = 0;
};

class TPatRects {
 public:
  // No colour key applied to the surface yet.
  static constexpr int64_t kNoColorKey = -2;

  // The patterns in the order found.
  std::vector<TPatElem> elements;
  // True when the sheet was cut by frames; false when it is one pattern
  // covering the whole image but its first row and column.
  bool framed = true;
  // Where the last frame scan failed.
  Point failure;
  // The colour key last applied to the surface (kNoColorKey: none).
  int64_t appliedColorKey = kNoColorKey;
  Surface surface;
  // The file's modification time when it was loaded.
  std::filesystem::file_time_type fileTime{};

  int32_t Count() const { return static_cast<int32_t>(elements.size()); }
};

// Makes `color` the sheet surface's colour key, touching the surface only
// when it differs from the key applied last.
inline void ApplyColorKey(TPatRects& sheet, uint32_t color) {
  if (sheet.appliedColorKey == static_cast<int64_t>(color)) return;
  sheet.surface.SetTransparentColor(color);
  sheet.appliedColorKey = color;
}

}  // namespace vorda
