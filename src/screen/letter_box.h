// Where the game screen goes on the display in full screen: shown 1:1 in
// the middle, or scaled by the largest whole number that fits the display
// with black bars where the shapes differ (letter-boxed), so that pixels
// stay sharp squares.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/geometry.h"

namespace vorda {

struct LetterBox {
  int32_t scale = 1;  // display pixels per game pixel, on each axis
  Point offset;       // where the game's (0, 0) is on the display

  // A point of the display as a point of the game (rounded toward minus
  // infinity, so a bar left of the game maps below 0), and back.
  Point ToGame(Point display) const;
  Point ToDisplay(Point game) const;
};

// The game (width x height) on the display; `fit` scales it, else 1:1. A game
// larger than the display is shown 1:1 from its centre.
LetterBox PlaceOnDisplay(Point display, Point game, bool fit);

// A full-screen scale as a project, a script or the command line writes it:
// "fit" (any letter case) is true, "1" false; anything else is no scale.
std::optional<bool> ParseScaleFit(std::string_view text);

}  // namespace vorda
