/*
 * Keeps one hold counter per key, refreshed from the input source through HoldCount on the first
 * Read after ClearPolled (or on every Read with pollAlways), and otherwise returned unchanged.
 */
#include "screen/key_state.h"

#include "screen/screen_context.h"

#include "device/input_source.h"
#include "screen/hold_count.h"

namespace vorda {

KeyState& Keys() { return Screen().keys; }

int32_t KeyState::Read(int32_t key, bool pollAlways, device::InputSource& source) {
  if (pollAlways || !polled_[key]) {
    counters_[key] = source.KeyDown(key) ? HoldCount(counters_[key]) : 0;
    polled_[key] = true;
  }
  return counters_[key];
}

void KeyState::Reset() {
  counters_.fill(0);
  polled_.fill(false);
}

}  // namespace vorda
