#include "screen/sprite_drawing_state.h"

namespace vorda {

SpriteDrawingState& DrawingState() {
  static SpriteDrawingState state;
  return state;
}

}  // namespace vorda
