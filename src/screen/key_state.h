// Keys as scripts poll them: one hold counter per virtual-key code, 0 while
// the key is up, 1 on the first poll that finds it down, one more on every
// later poll while it stays down. A key is polled at most once between two
// clearings of the polled flags (the script clears them once a frame with
// "getkey()"), so every reading of a key within a frame agrees; in design
// mode every reading polls.
#pragma once

#include <array>
#include <cstdint>

namespace vorda::device {
class InputSource;
}

namespace vorda {

class KeyState {
 public:
  static constexpr int32_t kKeyCount = 256;

  // A new round of polling: every key may be polled again.
  void ClearPolled() { polled_.fill(false); }
  // The hold counter of a key (0 to 255), polling it first when it has not
  // been polled since the last clearing, or always when `pollAlways`.
  int32_t Read(int32_t key, bool pollAlways, device::InputSource& source);
  void Reset();

 private:
  std::array<int32_t, kKeyCount> counters_{};
  std::array<bool, kKeyCount> polled_{};
};

// The program's keys.
KeyState& Keys();

}  // namespace vorda
