#include "screen/sprite_targets.h"

namespace vorda {

SpriteTargets& Targets() {
  static SpriteTargets targets;
  return targets;
}

}  // namespace vorda
