// The screen layer's part of a kernel: the keys and joysticks as the
// scripts read them, the sprites' drawing state and where they draw, the
// pattern list and cache, what the input natives ask of the layers above,
// the main screen the kernel shows, the dialogs scripts open, the
// loading window and the panels scripts draw into.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "platform/active_context.h"
#include "screen/dialogs.h"
#include "screen/input_hooks.h"
#include "screen/joystick_state.h"
#include "screen/key_state.h"
#include "screen/loading_window.h"
#include "screen/panel.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_list.h"
#include "screen/sprite_drawing_state.h"
#include "screen/sprite_targets.h"

namespace vorda {

class MainScreen;

struct ScreenContext {
  static constexpr const char* kName = "screen";
  KeyState keys;
  JoystickState joysticks;
  SpriteDrawingState drawing;
  SpriteTargets targets;
  TPatternList patterns;
  size_t kernelSheets = 0;  // sheets the kernel's own "patterns" list put first
  std::set<std::string> unnamedPicturesReported;  // picture names already reported as unknown
  TPatCache patternCache;
  InputHooks inputHooks;
  MainScreen* mainScreen = nullptr;
  Dialogs dialogs;
  LoadingWindow loading;
  PanelStore panels;
};

inline ScreenContext& Screen() { return ActiveContext<ScreenContext>::Get(); }

}  // namespace vorda
