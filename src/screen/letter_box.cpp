/*
 * Maps between display and game coordinates for full-screen letter-boxing, and works out the scale
 * and centring offset.
 */
#include "screen/letter_box.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace vorda {
namespace {

int32_t FloorDivide(int32_t value, int32_t divisor) {
  int32_t quotient = value / divisor;
  // C++ division truncates toward zero, so a negative value with a remainder is stepped down once:
  // -1 / 2 gives -1, not 0.
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

Point LetterBox::ToGame(Point display) const {
  return {FloorDivide(display.x - offset.x, scale), FloorDivide(display.y - offset.y, scale)};
}

Point LetterBox::ToDisplay(Point game) const { return {offset.x + game.x * scale, offset.y + game.y * scale}; }

LetterBox PlaceOnDisplay(Point display, Point game, bool fit) {
  LetterBox box;
  // The largest whole scale that fits both axes, at least 1: e.g. display 1920x1080 and game
  // 640x480 give min(3, 2) = 2.
  if (fit && game.x > 0 && game.y > 0) box.scale = std::max(1, std::min(display.x / game.x, display.y / game.y));
  // A game larger than the display gets a negative offset, which keeps its centre in the middle.
  box.offset = {(display.x - game.x * box.scale) / 2, (display.y - game.y * box.scale) / 2};
  return box;
}

std::optional<bool> ParseScaleFit(std::string_view text) {
  if (platform::EqualIgnoringAsciiCase(text, "fit")) return true;
  if (text == "1") return false;
  return std::nullopt;
}

}  // namespace vorda
