#include "screen/input_hooks.h"

namespace vorda {

Point InputHooks::ScreenOrigin() const {
  if (FullScreen()) return centringOffset ? centringOffset() : Point{};
  return clientOrigin ? clientOrigin() : Point{};
}

InputHooks& CurrentInputHooks() {
  static InputHooks hooks;
  return hooks;
}

}  // namespace vorda
