// Where input comes from: the state of keys by Windows virtual-key code
// (65-90 letters, 48-57 digits, 37-40 arrows, 32 space, 13 return, 27
// escape, 16 shift, 17 control, 18 alt, 112-123 F1-F12, 96-105 the keypad
// ...), joysticks 0 and 1 as raw positions in 0..65535 and button bits, and
// the system cursor. The window's event loop keeps the SDL source current;
// headless runs use the null source (nothing pressed, no joystick), and
// scripted input and tests hold their own values.
#pragma once

#include <array>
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

// Input held as values: the keys that are down, each pad's reading (a pad
// reads as absent until it is given one), the cursor. What scripted input,
// a game's test or a recording hands the game.
class HeldInput : public InputSource {
 public:
  HeldInput();
  bool KeyDown(int32_t virtualKey) override;
  bool ReadJoystick(int32_t number, JoystickReading& reading) override;
  void CursorPosition(int32_t& x, int32_t& y) override;
  void MoveCursor(int32_t x, int32_t y) override;
  void ShowCursor(bool) override {}

  // Codes outside 1 to 255, and pads other than 0 and 1, are ignored.
  void SetKey(int32_t virtualKey, bool down);
  void SetPad(int32_t number, const JoystickReading& reading);
  // The reading held for pad 0 or 1: both axes in the middle and no button
  // before one was given.
  JoystickReading Pad(int32_t number) const { return pads_[number & 1]; }
  bool PadPresent(int32_t number) const { return padPresent_[number & 1]; }

 private:
  std::array<bool, 256> keys_{};
  JoystickReading pads_[2];
  bool padPresent_[2] = {false, false};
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
