/*
 * Finds the active kernel's input source, falling back to the context's null source while none is
 * set. HeldInput answers its InputSource methods from values that its setters store. A key code or
 * pad number out of range is ignored when written, and it reads as not down or not present.
 */
#include "device/input_source.h"

#include <cstddef>

#include "platform/active_context.h"

namespace vorda::device {

InputSource& CurrentInputSource() {
  InputContext& context = ActiveContext<InputContext>::Get();
  return context.current ? *context.current : context.none;
}

HeldInput::HeldInput() {
  // Both axes start at 32767, the middle of 0..65535, so a pad's held reading is centred before
  // SetPad gives it one.
  for (JoystickReading& pad : pads_) pad.x = pad.y = 32767;
}

bool HeldInput::KeyDown(int32_t virtualKey) {
  return virtualKey > 0 && virtualKey < static_cast<int32_t>(keys_.size()) && keys_[static_cast<size_t>(virtualKey)];
}

bool HeldInput::ReadJoystick(int32_t number, JoystickReading& reading) {
  if (number < 0 || number > 1 || !padPresent_[number]) return false;
  reading = pads_[number];
  return true;
}

void HeldInput::CursorPosition(int32_t& x, int32_t& y) {
  x = cursorX_;
  y = cursorY_;
}

void HeldInput::MoveCursor(int32_t x, int32_t y) {
  cursorX_ = x;
  cursorY_ = y;
}

void HeldInput::SetKey(int32_t virtualKey, bool down) {
  if (virtualKey > 0 && virtualKey < static_cast<int32_t>(keys_.size())) keys_[static_cast<size_t>(virtualKey)] = down;
}

void HeldInput::SetPad(int32_t number, const JoystickReading& reading) {
  if (number < 0 || number > 1) return;
  pads_[number] = reading;
  padPresent_[number] = true;
}

void SetCurrentInputSource(InputSource* source) { ActiveContext<InputContext>::Get().current = source; }

}  // namespace vorda::device
