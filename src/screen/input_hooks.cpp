#include "screen/input_hooks.h"

#include "screen/screen_context.h"

namespace vorda {

Point InputHooks::ScreenOrigin() const {
  if (FullScreen()) return centringOffset ? centringOffset() : Point{};
  return clientOrigin ? clientOrigin() : Point{};
}

InputHooks& CurrentInputHooks() { return Screen().inputHooks; }

}  // namespace vorda
