// A hold counter one poll further on: keys and joystick directions and
// buttons count the polls they have been held for. It stops at the largest
// 32-bit count instead of wrapping round to look released.
#pragma once

#include <cstdint>
#include <limits>

namespace vorda {

inline int32_t HoldCount(int32_t held) { return held < std::numeric_limits<int32_t>::max() ? held + 1 : held; }

}  // namespace vorda
