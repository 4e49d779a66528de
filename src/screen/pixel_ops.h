// The pixel work shared by the surface's operations: blending one pixel,
// copying one row (plain, colour-keyed, mirrored), and resolving the source
// rectangle a caller passes (which may be given mirrored). Internal to the
// screen layer.
#pragma once

#include <cstdint>
#include <cstring>

#include "screen/geometry.h"

namespace vorda::pixels {

// `source` over `destination` with alpha 1..254, each channel rounded to
// nearest: (s * a + d * (255 - a) + 127) div 255, exactly. Red and blue are
// worked on together in two 16-bit lanes (no product exceeds 255 * 255, so
// the lanes never carry into each other), and the division by 255 is
// (x + (x >> 8) + 1) >> 8, exact for every x that can occur here.
inline uint32_t Blend(uint32_t source, uint32_t destination, uint32_t alpha) {
  uint32_t inverse = 255 - alpha;
  uint32_t redBlue = (source & 0xFF00FF) * alpha + (destination & 0xFF00FF) * inverse + 0x7F007F;
  uint32_t green = (source & 0xFF00) * alpha + (destination & 0xFF00) * inverse + 0x7F00;
  redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x10001) >> 8) & 0xFF00FF;
  green = ((green + ((green >> 8) & 0xFF00) + 0x100) >> 8) & 0xFF00;
  return redBlue | green;
}

// Four pixels in one vector register (SSE2 on x86-64, NEON on ARM). Loads
// and stores go through memcpy, so rows need no alignment.
using Pixels4 = uint32_t __attribute__((vector_size(16)));

inline Pixels4 Load4(const uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store4(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
inline Pixels4 Reverse4(Pixels4 v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }

// Where `source` is not the key it replaces `destination`: a lane of the
// comparison is all ones where the pixel is the key.
inline Pixels4 SelectUnkeyed(Pixels4 source, Pixels4 destination, Pixels4 keys) {
  const Pixels4 keyed = reinterpret_cast<Pixels4>(source == keys);
  return (source & ~keyed) | (destination & keyed);
}

// Where `keyed` lanes are all ones `destination` stays, elsewhere `drawn`.
inline Pixels4 Unless(Pixels4 keyed, Pixels4 drawn, Pixels4 destination) {
  return (drawn & ~keyed) | (destination & keyed);
}

// Blend on four pixels at once, each channel in a 16-bit lane: the same
// formula and the same results as Blend.
inline Pixels4 Blend4(Pixels4 source, Pixels4 destination, uint32_t alpha) {
  using Bytes16 = uint8_t __attribute__((vector_size(16)));
  using Bytes8 = uint8_t __attribute__((vector_size(8)));
  using Words8 = uint16_t __attribute__((vector_size(16)));
  const auto s = reinterpret_cast<Bytes16>(source);
  const auto d = reinterpret_cast<Bytes16>(destination);
  const Words8 weight = Words8{} + static_cast<uint16_t>(alpha);
  const Words8 inverse = Words8{} + static_cast<uint16_t>(255 - alpha);
  auto half = [&](Bytes8 sourceHalf, Bytes8 destinationHalf) {
    Words8 x = __builtin_convertvector(sourceHalf, Words8) * weight +
               __builtin_convertvector(destinationHalf, Words8) * inverse + 127;
    x = (x + 1 + (x >> 8)) >> 8;
    return __builtin_convertvector(x, Bytes8);
  };
  const Bytes8 low = half(__builtin_shufflevector(s, s, 0, 1, 2, 3, 4, 5, 6, 7),
                          __builtin_shufflevector(d, d, 0, 1, 2, 3, 4, 5, 6, 7));
  const Bytes8 high = half(__builtin_shufflevector(s, s, 8, 9, 10, 11, 12, 13, 14, 15),
                           __builtin_shufflevector(d, d, 8, 9, 10, 11, 12, 13, 14, 15));
  return reinterpret_cast<Pixels4>(
      __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

// n pixels from `source` to `destination`, skipping those equal to `key`:
// the hot path of every frame. Eight pixels a step, then four, then singly.
inline void CopyRowKeyed(uint32_t* destination, const uint32_t* source, int32_t n, uint32_t key) {
  const Pixels4 keys = Pixels4{} + key;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels4 a = SelectUnkeyed(Load4(source + i), Load4(destination + i), keys);
    Pixels4 b = SelectUnkeyed(Load4(source + i + 4), Load4(destination + i + 4), keys);
    Store4(destination + i, a);
    Store4(destination + i + 4, b);
  }
  if (i + 4 <= n) {
    Store4(destination + i, SelectUnkeyed(Load4(source + i), Load4(destination + i), keys));
    i += 4;
  }
  for (; i < n; ++i)
    if (source[i] != key) destination[i] = source[i];
}

// The same left-right mirrored: destination[i] takes sourceEnd[-1 - i].
inline void CopyRowKeyedMirrored(uint32_t* destination, const uint32_t* sourceEnd, int32_t n, uint32_t key) {
  const Pixels4 keys = Pixels4{} + key;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4)
    Store4(destination + i, SelectUnkeyed(Reverse4(Load4(sourceEnd - i - 4)), Load4(destination + i), keys));
  for (; i < n; ++i)
    if (sourceEnd[-1 - i] != key) destination[i] = sourceEnd[-1 - i];
}

inline void CopyRowMirrored(uint32_t* destination, const uint32_t* sourceEnd, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) Store4(destination + i, Reverse4(Load4(sourceEnd - i - 4)));
  for (; i < n; ++i) destination[i] = sourceEnd[-1 - i];
}

// A source rectangle as the caller means it. Callers pass a mirrored
// rectangle as (W - l, t, W - r, b), W the source's width, which has
// left > right; it stands for (l, t, r, b) drawn mirrored left-right.
struct SourceArea {
  Rect rect;
  bool mirrored = false;
};

inline SourceArea ResolveSource(Rect given, int32_t sourceWidth) {
  if (given.left <= given.right) return {given, false};
  // W - (W - l) = l; computed in 64 bits so that no value overflows.
  auto unmirror = [&](int32_t v) {
    int64_t r = int64_t(sourceWidth) - v;
    return static_cast<int32_t>(r < INT32_MIN ? INT32_MIN : r > INT32_MAX ? INT32_MAX : r);
  };
  return {{unmirror(given.left), given.top, unmirror(given.right), given.bottom}, true};
}

// Products of two 64-bit coordinates, kept exact.
__extension__ typedef __int128 WideInt;

// a div b rounded toward minus infinity and toward plus infinity (b > 0).
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace vorda::pixels
