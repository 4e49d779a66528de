// Where input comes from: the state of keys by Windows virtual-key code
// (65-90 letters, 48-57 digits, 37-40 arrows, 32 space, 13 return, 27
// escape, 16 shift, 17 control, 18 alt, 112-123 F1-F12, 96-105 the keypad
// ...), joysticks 0 and 1 as raw positions in 0..65535 and button bits, and
// the system cursor. The window's event loop keeps the SDL source current;
// headless runs use the null source (nothing pressed, no joystick), and
// tests inject their own.
#pragma once

#include <cstdint>

namespace vorda::device {

struct JoystickReading {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t buttons = 0;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool KeyDown(int32_t virtualKey) = 0;
  // False when joystick `number` (0 or 1) cannot be read.
  virtual bool ReadJoystick(int32_t number, JoystickReading& reading) = 0;
  // The cursor in screen coordinates, and moving and showing it.
  virtual void CursorPosition(int32_t& x, int32_t& y) = 0;
  virtual void MoveCursor(int32_t x, int32_t y) = 0;
  virtual void ShowCursor(bool show) = 0;
};

// Nothing pressed, no joystick, a cursor that stays where it is put.
class NullInputSource final : public InputSource {
 public:
  bool KeyDown(int32_t) override { return false; }
  bool ReadJoystick(int32_t, JoystickReading&) override { return false; }
  void CursorPosition(int32_t& x, int32_t& y) override {
    x = cursorX_;
    y = cursorY_;
  }
  void MoveCursor(int32_t x, int32_t y) override {
    cursorX_ = x;
    cursorY_ = y;
  }
  void ShowCursor(bool) override {}

 private:
  int32_t cursorX_ = 0;
  int32_t cursorY_ = 0;
};

// Where a kernel reads its input: the device layer's part of the kernel.
struct InputContext {
  static constexpr const char* kName = "input";
  InputSource* current = nullptr;  // nullptr: `none`
  NullInputSource none;
};

// The active kernel's source (the null one until another is set).
InputSource& CurrentInputSource();
void SetCurrentInputSource(InputSource* source);

}  // namespace vorda::device
