/*
 * Replaces the global allocation and release operators so that every heap block passes through one
 * counter. CountedAllocate asks MemoryAvailable before calling the C library, then adds the
 * block's usable size to g_inUse. CountedFree subtracts that same usable size before releasing the
 * block, so a freed block leaves the counter as it found it. The value arena adds its own blocks
 * through NoteArenaBytes, and each live MemoryGrace widens the limit by kGraceBytes.
 */
#include "runtime/memory_budget.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace vorda {
namespace {

// What a grace may take beyond the limit.
constexpr size_t kGraceBytes = size_t(64) << 20;

// When sysconf fails this answers 0, so the default limit becomes 0, which means no limit.
size_t PhysicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(pageSize) : 0;
}

// Zero (no limit) until the limit's initialiser has run, so allocations of
// earlier static initialisers always succeed.
std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_limit{PhysicalMemory() / 2};
std::atomic<int> g_graces{0};

// A zero-byte request is taken as one byte, so a possible null answer from malloc for zero is not
// read as failure. The check uses the requested size, but the counter grows by the usable size,
// which can be larger.
void* CountedAllocate(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!MemoryAvailable(bytes)) throw std::bad_alloc();
  void* block = std::malloc(bytes);
  if (!block) throw std::bad_alloc();
  g_inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  return block;
}

void* CountedAllocate(size_t bytes, std::align_val_t alignment) {
  if (bytes == 0) bytes = 1;
  if (!MemoryAvailable(bytes)) throw std::bad_alloc();
  // The size is rounded up to a multiple of the alignment, as aligned_alloc requires: 100 bytes at
  // alignment 64 gives (100 + 63) & ~63 = 128.
  void* block = std::aligned_alloc(static_cast<size_t>(alignment),
                                   (bytes + static_cast<size_t>(alignment) - 1) & ~(static_cast<size_t>(alignment) - 1));
  if (!block) throw std::bad_alloc();
  g_inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed);
  return block;
}

void CountedFree(void* block) noexcept {
  if (!block) return;
  // The same block reports the same usable size it had when it was counted, so this subtraction
  // undoes exactly what the allocation added.
  g_inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

size_t MemoryInUse() { return g_inUse.load(std::memory_order_relaxed); }
size_t MemoryLimit() { return g_limit.load(std::memory_order_relaxed); }
void SetMemoryLimit(size_t bytes) { g_limit.store(bytes, std::memory_order_relaxed); }

bool MemoryAvailable(size_t bytes) {
  size_t limit = MemoryLimit();
  if (limit == 0) return true;
  // The reserve is added once, however many graces are alive; the counter only tells whether any
  // is.
  if (g_graces.load(std::memory_order_relaxed) > 0) limit += kGraceBytes;
  size_t inUse = MemoryInUse();
  // Testing inUse against the limit first keeps the unsigned subtraction from wrapping. With limit
  // 100 and inUse 90, 10 bytes pass and 11 fail; with inUse 120, the answer is false.
  return inUse <= limit && bytes <= limit - inUse;
}

// A negative delta is negated before it is subtracted, because the counter is unsigned.
void NoteArenaBytes(ptrdiff_t delta) {
  if (delta >= 0)
    g_inUse.fetch_add(static_cast<size_t>(delta), std::memory_order_relaxed);
  else
    g_inUse.fetch_sub(static_cast<size_t>(-delta), std::memory_order_relaxed);
}

// Nested graces stack, and the reserve stays until the last one is destroyed.
MemoryGrace::MemoryGrace() { g_graces.fetch_add(1, std::memory_order_relaxed); }
MemoryGrace::~MemoryGrace() { g_graces.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace vorda

// The program's heap allocations all pass through the budget.
void* operator new(size_t bytes) { return vorda::CountedAllocate(bytes); }
void* operator new[](size_t bytes) { return vorda::CountedAllocate(bytes); }
void* operator new(size_t bytes, std::align_val_t alignment) { return vorda::CountedAllocate(bytes, alignment); }
void* operator new[](size_t bytes, std::align_val_t alignment) { return vorda::CountedAllocate(bytes, alignment); }
// The nothrow forms answer nullptr where the counted allocation would throw, whether the limit or
// malloc refused.
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return vorda::CountedAllocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return vorda::CountedAllocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Every delete form ignores the size and alignment it is given, because CountedFree reads the
// block's size back from the C library.
void operator delete(void* block) noexcept { vorda::CountedFree(block); }
void operator delete[](void* block) noexcept { vorda::CountedFree(block); }
void operator delete(void* block, size_t) noexcept { vorda::CountedFree(block); }
void operator delete[](void* block, size_t) noexcept { vorda::CountedFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { vorda::CountedFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { vorda::CountedFree(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { vorda::CountedFree(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { vorda::CountedFree(block); }
