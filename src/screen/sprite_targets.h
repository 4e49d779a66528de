// Where recorded sprites go, set by the main screen and the frame loop: the
// display list the Sprite natives append to, the surface frames are drawn
// on (what "native_textExtent" measures on), whether this frame draws (the
// last frame of an idle call), and the map surface of "_n_drawChip",
// "_n_drawMapSprite" and "pset": the pixels of the panel that "setMapPat"
// chose, held weakly so that freeing that panel leaves no map (then those
// natives do nothing).
#pragma once

#include <memory>

namespace vorda {

class TSpriteList;
class Surface;

struct SpriteTargets {
  bool drawFrame = true;
  TSpriteList* displayList = nullptr;
  Surface* target = nullptr;
  std::weak_ptr<Surface> map;
};

SpriteTargets& Targets();

}  // namespace vorda
