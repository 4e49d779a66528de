/*
 * Answers the input questions of a windowed run from SDL's current state. KeyDown turns a
 * virtual-key code into up to two scancodes through a lookup built once from kKeyTable, then reads
 * SDL's keyboard array; codes 1, 2 and 4 go to the global mouse buttons instead. ReadJoystick
 * reopens slot 0 or 1 as needed, preferring the game-controller API. It fills a JoystickReading
 * from the left stick or axes 0 and 1, then the direction pad or first hat, then the buttons as
 * bits. Nothing here pumps events, so readings are only as fresh as the window's event loop leaves
 * them.
 */
#include "device/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>

namespace vorda::device {
namespace {

// ---- keys ----

// Virtual-key codes firstKey .. firstKey + count - 1 are the scancodes
// firstScancode .. on (where both run in the same order).
struct KeyRun {
  uint8_t firstKey;
  // Runs longer than one key rely on consecutive scancodes: in {65, 26, SDL_SCANCODE_A}, code 67
  // becomes SDL_SCANCODE_A + 2, which is SDL_SCANCODE_C.
  uint8_t count;
  SDL_Scancode firstScancode;
};

// The one table from virtual-key codes to the keys of the keyboard. A code
// listed twice is held when either key is (both Shift keys are Shift).
constexpr KeyRun kKeyTable[] = {
    {8, 1, SDL_SCANCODE_BACKSPACE},
    {9, 1, SDL_SCANCODE_TAB},
    {12, 1, SDL_SCANCODE_CLEAR},
    {13, 1, SDL_SCANCODE_RETURN},
    {13, 1, SDL_SCANCODE_KP_ENTER},
    {16, 1, SDL_SCANCODE_LSHIFT},
    {16, 1, SDL_SCANCODE_RSHIFT},
    {17, 1, SDL_SCANCODE_LCTRL},
    {17, 1, SDL_SCANCODE_RCTRL},
    {18, 1, SDL_SCANCODE_LALT},
    {18, 1, SDL_SCANCODE_RALT},
    {19, 1, SDL_SCANCODE_PAUSE},
    {20, 1, SDL_SCANCODE_CAPSLOCK},
    {27, 1, SDL_SCANCODE_ESCAPE},
    {32, 1, SDL_SCANCODE_SPACE},
    {33, 1, SDL_SCANCODE_PAGEUP},
    {34, 1, SDL_SCANCODE_PAGEDOWN},
    {35, 1, SDL_SCANCODE_END},
    {36, 1, SDL_SCANCODE_HOME},
    {37, 1, SDL_SCANCODE_LEFT},
    {38, 1, SDL_SCANCODE_UP},
    {39, 1, SDL_SCANCODE_RIGHT},
    {40, 1, SDL_SCANCODE_DOWN},
    {44, 1, SDL_SCANCODE_PRINTSCREEN},
    {45, 1, SDL_SCANCODE_INSERT},
    {46, 1, SDL_SCANCODE_DELETE},
    {48, 1, SDL_SCANCODE_0},
    {49, 9, SDL_SCANCODE_1},  // 1 .. 9
    {65, 26, SDL_SCANCODE_A},  // A .. Z
    {91, 1, SDL_SCANCODE_LGUI},
    {92, 1, SDL_SCANCODE_RGUI},
    {93, 1, SDL_SCANCODE_APPLICATION},
    {96, 1, SDL_SCANCODE_KP_0},
    {97, 9, SDL_SCANCODE_KP_1},  // keypad 1 .. 9
    {106, 1, SDL_SCANCODE_KP_MULTIPLY},
    {107, 1, SDL_SCANCODE_KP_PLUS},
    {109, 1, SDL_SCANCODE_KP_MINUS},
    {110, 1, SDL_SCANCODE_KP_PERIOD},
    {111, 1, SDL_SCANCODE_KP_DIVIDE},
    {112, 12, SDL_SCANCODE_F1},  // F1 .. F12
    {144, 1, SDL_SCANCODE_NUMLOCKCLEAR},
    {145, 1, SDL_SCANCODE_SCROLLLOCK},
    {160, 1, SDL_SCANCODE_LSHIFT},
    {161, 1, SDL_SCANCODE_RSHIFT},
    {162, 1, SDL_SCANCODE_LCTRL},
    {163, 1, SDL_SCANCODE_RCTRL},
    {164, 1, SDL_SCANCODE_LALT},
    {165, 1, SDL_SCANCODE_RALT},
    {186, 1, SDL_SCANCODE_SEMICOLON},
    {187, 1, SDL_SCANCODE_EQUALS},
    {188, 1, SDL_SCANCODE_COMMA},
    {189, 1, SDL_SCANCODE_MINUS},
    {190, 1, SDL_SCANCODE_PERIOD},
    {191, 1, SDL_SCANCODE_SLASH},
    {192, 1, SDL_SCANCODE_GRAVE},
    {219, 1, SDL_SCANCODE_LEFTBRACKET},
    {220, 1, SDL_SCANCODE_BACKSLASH},
    {221, 1, SDL_SCANCODE_RIGHTBRACKET},
    {222, 1, SDL_SCANCODE_APOSTROPHE},
};

// The mouse buttons are keys too.
constexpr int32_t kLeftButtonKey = 1, kRightButtonKey = 2, kMiddleButtonKey = 4;

// Up to two keyboard keys per virtual-key code, from the table.
struct KeyLookup {
  // Indexed by virtual-key code 0..255; a value-initialised slot holds SDL_SCANCODE_UNKNOWN (0),
  // which marks it empty.
  std::array<std::array<SDL_Scancode, 2>, 256> scancodes{};
  KeyLookup() {
    for (const KeyRun& run : kKeyTable) {
      for (int i = 0; i < run.count; ++i) {
        // The first listing of a code fills slot 0 and the next fills slot 1, so code 16 gets both
        // Shift keys while 160 gets left Shift only; a third listing would overwrite slot 1.
        auto& keys = scancodes[run.firstKey + i];
        auto scancode = static_cast<SDL_Scancode>(run.firstScancode + i);
        (keys[0] == SDL_SCANCODE_UNKNOWN ? keys[0] : keys[1]) = scancode;
      }
    }
  }
};

const KeyLookup& Keys() {
  // Built on first use from the table and kept for the rest of the run.
  static const KeyLookup lookup;
  return lookup;
}

// Reads SDL_GetGlobalMouseState, so a button counts even while the pointer is outside the window;
// any code other than 1 and 2 falls to the middle button, which from KeyDown only code 4 reaches.
bool MouseButtonDown(int32_t virtualKey) {
  uint32_t buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
  switch (virtualKey) {
    case kLeftButtonKey:
      return buttons & SDL_BUTTON_LMASK;
    case kRightButtonKey:
      return buttons & SDL_BUTTON_RMASK;
    default:
      return buttons & SDL_BUTTON_MMASK;
  }
}

// ---- joysticks ----

constexpr int32_t kLowest = 0, kHighest = 65535;

// The buttons of a game controller in the order pads number them (bit 0
// first).
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,
};

// The direction pad (or hat) overrides the stick: a pad's arrows are its
// stick's ends.
void ApplyPad(bool left, bool right, bool up, bool down, JoystickReading& reading) {
  // Each pressed direction pins its axis to an end; with left and right both held, right wins
  // because it is applied last.
  if (left) reading.x = kLowest;
  if (right) reading.x = kHighest;
  if (up) reading.y = kLowest;
  if (down) reading.y = kHighest;
}

void ReadController(SDL_GameController* pad, JoystickReading& reading) {
  // A centred stick reads 0 from SDL and 32768 here.
  reading.x = AxisPosition(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  reading.y = AxisPosition(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  ApplyPad(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
           SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN), reading);
  // Bit n is kControllerButtons[n], so A is bit 0 and Guide bit 10; the direction buttons are not
  // among them and only move x and y.
  reading.buttons = 0;
  for (size_t bit = 0; bit < std::size(kControllerButtons); ++bit)
    if (SDL_GameControllerGetButton(pad, kControllerButtons[bit])) reading.buttons |= 1u << bit;
}

void ReadJoystickDevice(SDL_Joystick* stick, JoystickReading& reading) {
  int axes = SDL_JoystickNumAxes(stick);
  // A device without a second axis reads AxisPosition(0), the centre 32768, on that axis.
  reading.x = AxisPosition(axes > 0 ? SDL_JoystickGetAxis(stick, 0) : 0);
  reading.y = AxisPosition(axes > 1 ? SDL_JoystickGetAxis(stick, 1) : 0);
  if (SDL_JoystickNumHats(stick) > 0) {
    uint8_t hat = SDL_JoystickGetHat(stick, 0);
    ApplyPad(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN, reading);
  }
  reading.buttons = 0;
  // Capped at 32 so that 1u << bit never shifts by 32 or more; buttons past 31 are not read.
  int buttons = std::min(SDL_JoystickNumButtons(stick), 32);
  for (int bit = 0; bit < buttons; ++bit)
    if (SDL_JoystickGetButton(stick, bit)) reading.buttons |= 1u << bit;
}

}  // namespace

SdlInputSource::SdlInputSource() {
  // When this fails, every ReadJoystick answers false because Open checks started_; the keyboard
  // and mouse calls still go to SDL.
  started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputSource::~SdlInputSource() {
  // Both slots are closed before the subsystems they came from are quit; Close on an empty slot
  // only resets it.
  Close(0);
  Close(1);
  if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

bool SdlInputSource::KeyDown(int32_t virtualKey) {
  // Codes outside 0..255 would index past the lookup, so they answer false here.
  if (virtualKey < 0 || virtualKey > 255) return false;
  if (virtualKey == kLeftButtonKey || virtualKey == kRightButtonKey || virtualKey == kMiddleButtonKey)
    return MouseButtonDown(virtualKey);
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  // Both slots are tried, so code 13 is down when either Return or keypad Enter is; scancodes at
  // or past count are skipped.
  for (SDL_Scancode scancode : Keys().scancodes[virtualKey])
    if (scancode != SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode]) return true;
  return false;
}

bool SdlInputSource::Open(int32_t number) {
  // number must be 0 or 1; ReadJoystick checks this before calling.
  Device& device = devices_[number];
  auto* pad = static_cast<SDL_GameController*>(device.controller);
  auto* stick = static_cast<SDL_Joystick*>(device.joystick);
  // A device that is still attached is kept, so a read does not reopen it each time.
  if ((pad && SDL_GameControllerGetAttached(pad)) || (stick && SDL_JoystickGetAttached(stick))) return true;
  // Unplugged, or never opened: the device now at that index, if any.
  Close(number);
  // SDL numbers joysticks by device index, so slot n takes whichever device is n-th now; false
  // when the subsystems did not start or too few devices are plugged in.
  if (!started_ || number >= SDL_NumJoysticks()) return false;
  if (SDL_IsGameController(number))
    device.controller = SDL_GameControllerOpen(number);
  else
    device.joystick = SDL_JoystickOpen(number);
  return device.controller || device.joystick;
}

void SdlInputSource::Close(int32_t number) {
  Device& device = devices_[number];
  if (device.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(device.controller));
  if (device.joystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(device.joystick));
  // Resetting to an empty Device lets Open tell a closed slot by its null pointers.
  device = Device{};
}

bool SdlInputSource::ReadJoystick(int32_t number, JoystickReading& reading) {
  // Open runs on every read, so a pad plugged in or swapped later is picked up with no other call.
  if (number < 0 || number > 1 || !Open(number)) return false;
  const Device& device = devices_[number];
  // After a successful Open exactly one pointer is set, so the else branch has a joystick.
  if (device.controller)
    ReadController(static_cast<SDL_GameController*>(device.controller), reading);
  else
    ReadJoystickDevice(static_cast<SDL_Joystick*>(device.joystick), reading);
  return true;
}

void SdlInputSource::CursorPosition(int32_t& x, int32_t& y) {
  int cursorX = 0, cursorY = 0;
  // Screen coordinates, not the window's.
  SDL_GetGlobalMouseState(&cursorX, &cursorY);
  x = cursorX;
  y = cursorY;
}

void SdlInputSource::MoveCursor(int32_t x, int32_t y) { SDL_WarpMouseGlobal(x, y); }

void SdlInputSource::ShowCursor(bool show) {
  // Setting SDL's default cursor first makes the cursor come back with that shape.
  if (show) SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace vorda::device
