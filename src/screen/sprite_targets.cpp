/*
 * Hands out the sprite targets held by the screen context.
 */
#include "screen/sprite_targets.h"

#include "screen/screen_context.h"

namespace vorda {

SpriteTargets& Targets() { return Screen().targets; }

}  // namespace vorda
