// The map surface in a page: "setMapPat" makes a panel the surface that
// the Sprite natives "_n_drawChip" and "_n_drawMapSprite" draw on and
// show, and "pset" sets one pixel of it. Both are natives of the root
// class, so any object may call them.
//
//   setMapPat(panel, 0, 0, 0, 0)  panel: a Panel object or its native
//                                 value; the four numbers are reserved
//                                 (the root class declares five
//                                 arguments). Anything that names no live
//                                 panel leaves no map surface.
//   pset(x, y, colour)            one pixel of the map (0xBBGGRR); nothing
//                                 outside it or without a map.
//
// Fewer arguments than these do nothing, so old calls of other shapes stay
// harmless. Freeing the panel ends its being the map; resizing or loading
// it moves the map to the panel that replaces it.
#pragma once

#include <cstdint>

#include "runtime/value.h"

namespace vorda {

void SetMapPat(TValue* p, int32_t argc, int32_t);
void PSet(TValue* p, int32_t argc, int32_t);

}  // namespace vorda
