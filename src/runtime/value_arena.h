// The value arena: one reserved region of address space in which every
// script object and every value slot that a reference can point at lives
// (object members, process stacks, element-list boxes, global storage, class
// value cells, the scratch value) together with compiled code.
//
// Script values are 8 bytes with a 32-bit payload, so a reference is the
// slot's offset from the arena base divided by 8: one shift and one add turn
// it into a pointer. The region is 32 GiB, so every 32-bit reference, even a
// corrupted one, lands in memory the runtime owns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorda {

using Ref = uint32_t;  // a compressed arena reference; 0 is "none"

namespace arena_detail {
extern char* g_base;
}

inline char* ArenaBase() { return arena_detail::g_base; }

inline void* RefToPointer(Ref ref) { return arena_detail::g_base + (static_cast<uint64_t>(ref) << 3); }

inline Ref PointerToRef(const void* pointer) {
  return static_cast<Ref>((static_cast<const char*>(pointer) - arena_detail::g_base) >> 3);
}

// Code addresses are 4-byte aligned: a code word reference is the offset
// divided by 4 (code lives in the lower 16 GiB of the arena).
inline const uint32_t* CodeRefToPointer(uint32_t codeRef) {
  return reinterpret_cast<const uint32_t*>(arena_detail::g_base + (static_cast<uint64_t>(codeRef) << 2));
}
inline uint32_t PointerToCodeRef(const void* pointer) {
  return static_cast<uint32_t>((static_cast<const char*>(pointer) - arena_detail::g_base) >> 2);
}

class ValueArena {
 public:
  // Reserves the region; called once before anything is allocated (the
  // allocation functions call it themselves when needed).
  static void Initialize();

  // A zero-filled block of `bytes` (rounded up to 8), 8-byte aligned. Raises
  // a run-time error when the arena is exhausted.
  static void* Allocate(size_t bytes);
  // Returns a block to the arena; `bytes` must be the size it was allocated with.
  static void Free(void* block, size_t bytes);

  static bool Contains(const void* pointer);
  static size_t BytesInUse();
};

}  // namespace vorda
