// The natives of "MouseManager": the system cursor in game-screen
// coordinates (from the window's client area, or from the centred, maybe
// scaled, image in full screen). Mouse buttons and clicks come through the main window.
#include "device/input_source.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "screen/input_hooks.h"
#include "screen/screen_natives.h"

namespace vorda {
namespace {

// moveCursor(unused, x, y)
void MoveCursor(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  Point screen = CurrentInputHooks().ToScreen({AsInt(Arg(p, 2)), AsInt(Arg(p, 3))});
  device::CurrentInputSource().MoveCursor(screen.x, screen.y);
}

// showCursor(unused, show): the default arrow, or no cursor.
void ShowCursor(TValue* p, int32_t argc, int32_t) {
  if (argc >= 2) device::CurrentInputSource().ShowCursor(AsBool(Arg(p, 2)));
}

// refreshXY(any): the cursor into "$mouseX" and "$mouseY".
void RefreshXY(TValue*, int32_t argc, int32_t) {
  if (argc < 1) return;
  int32_t x = 0, y = 0;
  device::CurrentInputSource().CursorPosition(x, y);
  Point game = CurrentInputHooks().ToGame({x, y});
  SetGlobal("$mouseX", TValue::Int(game.x));
  SetGlobal("$mouseY", TValue::Int(game.y));
}

constexpr NativeEntry kMouseManager[] = {
    {"_n_moveCursor", MoveCursor},
    {"_n_showCursor", ShowCursor},
    {"_n_refreshXY", RefreshXY},
};
constexpr NativeGroup kMouseManagerGroup{"MouseManager", kMouseManager};

}  // namespace

const NativeGroup& MouseManagerNatives() { return kMouseManagerGroup; }

}  // namespace vorda
