// Where recorded sprites go, set by the main screen and the frame loop: the
// display list the Sprite natives append to, the surface frames are drawn
// on (what "native_textExtent" measures on), whether this frame draws (the
// last frame of an idle call), and the map surface of "_n_drawChip" and
// "_n_drawMapSprite" (none unless someone provides one: then those two do
// nothing).
#pragma once

namespace vorda {

class TSpriteList;
class Surface;

struct SpriteTargets {
  bool drawFrame = true;
  TSpriteList* displayList = nullptr;
  Surface* target = nullptr;
  Surface* map = nullptr;
};

SpriteTargets& Targets();

}  // namespace vorda
