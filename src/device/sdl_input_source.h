// The input source of a run with a window: SDL's keyboard state read as the
// Windows virtual-key codes scripts use (one table, in the .cpp; the mouse
// buttons are keys 1, 2 and 4 as there), joysticks 0 and 1 through SDL's
// game-controller API (falling back to the plain joystick API for devices
// it does not know) with axes moved from SDL's -32768..32767 to 0..65535,
// and the system cursor. The window's event loop keeps SDL's state current.
#pragma once

#include <array>
#include <cstdint>

#include "device/input_source.h"

namespace vorda::device {

class SdlInputSource final : public InputSource {
 public:
  // Starts SDL's joystick and game-controller parts (the window's event
  // loop must already run SDL's events).
  SdlInputSource();
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  bool KeyDown(int32_t virtualKey) override;
  bool ReadJoystick(int32_t number, JoystickReading& reading) override;
  void CursorPosition(int32_t& x, int32_t& y) override;
  void MoveCursor(int32_t x, int32_t y) override;
  void ShowCursor(bool show) override;

 private:
  // An opened device: a game controller, or else a plain joystick.
  struct Device {
    void* controller = nullptr;  // SDL_GameController*
    void* joystick = nullptr;    // SDL_Joystick*
  };
  bool Open(int32_t number);
  void Close(int32_t number);

  std::array<Device, 2> devices_{};
  bool started_ = false;
};

// An SDL axis value (-32768..32767) on the joystick scale (0..65535).
inline int32_t AxisPosition(int32_t sdlAxis) { return sdlAxis + 32768; }

}  // namespace vorda::device
