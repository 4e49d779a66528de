// The natives of "JoyStick": the position, directions and buttons of
// joysticks 0 and 1 (the joystick number is taken & 1). Every call polls
// the joystick first.
#include "device/input_source.h"
#include "runtime/native_interface.h"
#include "screen/joystick_state.h"
#include "screen/screen_natives.h"

namespace vorda {
namespace {

// The joystick an argument names, polled.
int32_t Polled(const TValue& numberArg) {
  int32_t number = AsInt(numberArg) & 1;
  Joysticks().Poll(number, device::CurrentInputSource());
  return number;
}

void GetX(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) SetInt(*p, Joysticks().Position(Polled(Arg(p, 1))).x);
}
void GetY(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) SetInt(*p, Joysticks().Position(Polled(Arg(p, 1))).y);
}

template <JoystickDirection kDirection>
void Direction(TValue* p, int32_t argc, int32_t) {
  if (argc >= 1) SetInt(*p, Joysticks().Direction(Polled(Arg(p, 1)), kDirection));
}

// getButtons(button, joystick)
void GetButtons(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  int32_t button = AsInt(Arg(p, 1)) & (JoystickState::kButtonCount - 1);
  SetInt(*p, Joysticks().Button(Polled(Arg(p, 2)), button));
}

constexpr NativeEntry kJoyStick[] = {
    {"_n_getX", GetX},
    {"_n_getY", GetY},
    {"_n_left", Direction<JoystickDirection::Left>},
    {"_n_right", Direction<JoystickDirection::Right>},
    {"_n_up", Direction<JoystickDirection::Up>},
    {"_n_down", Direction<JoystickDirection::Down>},
    {"_n_getButtons", GetButtons},
};
constexpr NativeGroup kJoyStickGroup{"JoyStick", kJoyStick};

}  // namespace

const NativeGroup& JoyStickNatives() { return kJoyStickGroup; }

}  // namespace vorda
