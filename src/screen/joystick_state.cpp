/*
 * Keeps the state of joysticks 0 and 1. Poll reads one stick from the input source, stores the
 * reading, widens the calibration range both sticks share, and sets the stick's four pushed flags
 * from that range. Direction and Button then turn the pushed flags and the reading's button bits
 * into hold counters through HoldCount. A failed read returns before anything changes, so the
 * flags and the reading keep what the last successful poll left.
 */
#include "screen/joystick_state.h"

#include "screen/screen_context.h"

#include <algorithm>

#include "screen/hold_count.h"

namespace vorda {
namespace {

// A release sets the counter back to 0; while held, HoldCount gives the next count.
int32_t Advance(int32_t counter, bool held) { return held ? HoldCount(counter) : 0; }

}  // namespace

JoystickState& Joysticks() { return Screen().joysticks; }

void JoystickState::Poll(int32_t number, device::InputSource& source) {
  device::JoystickReading reading;
  if (!source.ReadJoystick(number, reading)) return;
  Stick& stick = sticks_[number];
  stick.reading = reading;
  // The range widens before the thresholds are worked out, so a reading past the old edge moves
  // that edge itself: e.g. x = 50000 makes maxX 50000, centre 35000, Right threshold 42500, so the
  // stick still counts as pushed.
  range_.maxX = std::max(range_.maxX, reading.x);
  range_.minX = std::min(range_.minX, reading.x);
  range_.maxY = std::max(range_.maxY, reading.y);
  range_.minY = std::min(range_.minY, reading.y);
  // In 64 bits: a source may answer any 32-bit position.
  int64_t centreX = (int64_t{range_.maxX} + range_.minX) / 2;
  int64_t centreY = (int64_t{range_.maxY} + range_.minY) / 2;
  // With the default range the centre is 32500, so Left needs x < (20000 + 32500) / 2 = 26250 and
  // Right needs x > (45000 + 32500) / 2 = 38750.
  stick.pushed[static_cast<size_t>(JoystickDirection::Left)] = reading.x < (range_.minX + centreX) / 2;
  stick.pushed[static_cast<size_t>(JoystickDirection::Right)] = reading.x > (range_.maxX + centreX) / 2;
  stick.pushed[static_cast<size_t>(JoystickDirection::Up)] = reading.y < (range_.minY + centreY) / 2;
  stick.pushed[static_cast<size_t>(JoystickDirection::Down)] = reading.y > (range_.maxY + centreY) / 2;
}

int32_t JoystickState::Direction(int32_t number, JoystickDirection direction) {
  Stick& stick = sticks_[number];
  auto index = static_cast<size_t>(direction);
  // The pushed flag is the one the last poll set, so without a new poll each call still advances
  // the counter.
  stick.directionCounters[index] = Advance(stick.directionCounters[index], stick.pushed[index]);
  return stick.directionCounters[index];
}

int32_t JoystickState::Button(int32_t number, int32_t button) {
  Stick& stick = sticks_[number];
  // Bit `button` of the reading's button mask; button 0 is the lowest bit.
  bool held = (stick.reading.buttons >> button) & 1u;
  stick.buttonCounters[button] = Advance(stick.buttonCounters[button], held);
  return stick.buttonCounters[button];
}

}  // namespace vorda
