// Text on a surface: the kernel's Shift-JIS bytes become UTF-8 for the
// font service, which renders a coverage mask; the mask is blended onto the
// surface in the text's colour (coverage 255 paints the colour, 0 leaves
// the pixel, between them a blend rounded as every blend here). The
// background stays as it was: text is drawn on a clear brush.
#include <algorithm>

#include "device/fonts.h"
#include "platform/text_encoding.h"
#include "screen/pixel_ops.h"
#include "screen/surface.h"

namespace vorda {

namespace {

device::FontRequest ToRequest(const FontSpec& font) {
  device::FontRequest request;
  request.name = platform::SjisToUtf8(font.name);
  request.size = font.size;
  request.bold = font.bold;
  request.italic = font.italic;
  request.underline = font.underline;
  return request;
}

}  // namespace

void Surface::TextOut(int32_t x, int32_t y, std::string_view text, const FontSpec& font, uint32_t deviceValue) {
  if (text.empty() || pixels_.empty()) return;
  const device::TextMask mask = device::RenderText(platform::SjisToUtf8(text), ToRequest(font));
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
  const int64_t endColumn = std::min<int64_t>(mask.width, int64_t(width_) - x);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
  const int64_t endRow = std::min<int64_t>(mask.height, int64_t(height_) - y);
  for (int64_t row = firstRow; row < endRow; ++row) {
    const uint8_t* coverage = mask.coverage.data() + row * mask.width;
    uint32_t* line = pixels_.data() + (y + row) * width_;
    for (int64_t column = firstColumn; column < endColumn; ++column) {
      const uint32_t weight = coverage[column];
      if (weight == 0) continue;
      uint32_t& to = line[x + column];
      to = weight == 255 ? deviceValue : pixels::Blend(deviceValue, to, weight);
    }
  }
}

Point Surface::TextExtent(std::string_view text, const FontSpec& font) {
  Point size;
  device::MeasureText(platform::SjisToUtf8(text), ToRequest(font), size.x, size.y);
  return size;
}

}  // namespace vorda
