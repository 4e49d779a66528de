// The root class's natives that belong to the screen: polling keys
// ("getkey"), the adjust offset of recorded sprites ("setAdjust"), and the
// map surface ("setMapPat", "pset": map_surface.h).
#include "device/input_source.h"
#include "runtime/native_interface.h"
#include "screen/input_hooks.h"
#include "screen/key_state.h"
#include "screen/map_surface.h"
#include "screen/screen_natives.h"
#include "screen/sprite_drawing_state.h"

namespace vorda {
namespace {

// getkey(): a new frame of polling (no result). getkey(key): the key's hold
// counter; keys out of range read key 0.
void GetKey(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) {
    Keys().ClearPolled();
    return;
  }
  const InputHooks& hooks = CurrentInputHooks();
  if (hooks.keysOffWhileInactive && !hooks.ApplicationActive()) {
    SetInt(*p, 0);
    return;
  }
  int32_t key = AsInt(Arg(p, 1));
  if (key < 0 || key >= KeyState::kKeyCount) key = 0;
  SetInt(*p, Keys().Read(key, hooks.DesignMode(), device::CurrentInputSource()));
}

// setAdjust(x, y): taken off the position of every sprite recorded after.
void SetAdjust(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  DrawingState().adjust = {AsInt(Arg(p, 1)), AsInt(Arg(p, 2))};
}

constexpr NativeEntry kObject[] = {
    {"getkey", GetKey},
    {"setAdjust", SetAdjust},
    {"pset", PSet},
    {"setMapPat", SetMapPat},
};
constexpr NativeGroup kObjectGroup{"classes.lang.Object", kObject};

}  // namespace

const NativeGroup& ScreenObjectNatives() { return kObjectGroup; }

}  // namespace vorda
