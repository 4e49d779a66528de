// Joysticks 0 and 1 as scripts poll them. Every joystick native polls
// first: the reading widens a calibration range shared by both joysticks,
// and a direction counts as pushed when the position lies beyond the middle
// of the way from the range's centre to its end. Directions and buttons
// have hold counters like keys, but they advance on every call, not once a
// frame. A joystick that cannot be read leaves everything as it was, so
// with none attached every reading stays 0.
#pragma once

#include <array>
#include <cstdint>

#include "device/input_source.h"

namespace vorda {

enum class JoystickDirection : uint8_t { Left, Right, Up, Down };

struct JoystickCalibration {
  int32_t maxX = 45000;
  int32_t maxY = 45000;
  int32_t minX = 20000;
  int32_t minY = 20000;
};

class JoystickState {
 public:
  static constexpr int32_t kButtonCount = 32;

  // Reads joystick `number` (0 or 1) and works out its directions.
  void Poll(int32_t number, device::InputSource& source);
  const device::JoystickReading& Position(int32_t number) const { return sticks_[number].reading; }
  // The hold counter of a direction or a button (0 to 31), advanced by the
  // last poll's answer.
  int32_t Direction(int32_t number, JoystickDirection direction);
  int32_t Button(int32_t number, int32_t button);
  const JoystickCalibration& Calibration() const { return range_; }
  void Reset() { *this = JoystickState{}; }

 private:
  struct Stick {
    device::JoystickReading reading;
    std::array<bool, 4> pushed{};
    std::array<int32_t, 4> directionCounters{};
    std::array<int32_t, kButtonCount> buttonCounters{};
  };
  std::array<Stick, 2> sticks_{};
  JoystickCalibration range_;
};

// The program's joysticks.
JoystickState& Joysticks();

}  // namespace vorda
