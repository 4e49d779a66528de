// An allocator for large pixel and sample buffers: a block of a megabyte or
// more is aligned to 2 MiB and offered to the kernel for transparent huge
// pages, so that first touching it (clearing a new back surface) costs a
// few page faults instead of hundreds. On this kind of virtual machine a
// fault is expensive enough to show in the start-up time. Smaller blocks
// come from operator new as usual.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace vorda::platform {

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t(2) << 20;
  static constexpr size_t kLarge = size_t(1) << 20;

  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  T* allocate(size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
    size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block) throw std::bad_alloc();
    ::madvise(block, rounded, MADV_HUGEPAGE);
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t n) {
    if (n * sizeof(T) < kLarge)
      ::operator delete(block);
    else
      std::free(block);
  }
  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const {
    return true;
  }
};

}  // namespace vorda::platform
