#include "screen/input_hooks.h"

#include <algorithm>

#include "screen/letter_box.h"
#include "screen/screen_context.h"

namespace vorda {

Point InputHooks::ScreenOrigin() const {
  if (FullScreen()) return centringOffset ? centringOffset() : Point{};
  return clientOrigin ? clientOrigin() : Point{};
}

// The game's place on the screen: its origin, and its scale in full screen.
static LetterBox Placement(const InputHooks& hooks) {
  LetterBox box;
  box.offset = hooks.ScreenOrigin();
  if (hooks.FullScreen() && hooks.fullScreenScale) box.scale = std::max(1, hooks.fullScreenScale());
  return box;
}

Point InputHooks::ToScreen(Point game) const { return Placement(*this).ToDisplay(game); }

Point InputHooks::ToGame(Point screen) const { return Placement(*this).ToGame(screen); }

InputHooks& CurrentInputHooks() { return Screen().inputHooks; }

}  // namespace vorda
