/*
 * Hands out the drawing state of the active screen context.
 */
#include "screen/sprite_drawing_state.h"

#include "screen/screen_context.h"

namespace vorda {

SpriteDrawingState& DrawingState() { return Screen().drawing; }

}  // namespace vorda
