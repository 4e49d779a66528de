// Sums of script-given coordinates in 32 bits. Scripts may pass any 32-bit
// number as a position or an offset; the sums wrap around as 32-bit
// arithmetic does on the machine, rather than overflowing (which C++ leaves
// undefined).
#pragma once

#include <cstdint>

namespace vorda {

inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace vorda
