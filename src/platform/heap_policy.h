// How the C library's heap treats large blocks. Scripts (and the compiler,
// on large sources) build and drop long texts and arrays all the time. By
// default the C library maps every block over 128 KiB afresh and returns the
// top of its heap to the system, so each such block pays page faults on
// first touch; keeping them in the heap lets freed memory be reused
// directly. The program sets this first thing; the benchmarks do too, so
// that they measure what the program does.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorda::platform {

inline void KeepLargeBlocksInTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace vorda::platform
