// Every benchmark program keeps large blocks in the heap as the vorda
// program does (set before main, so before the first benchmark runs).
#include "platform/heap_policy.h"

namespace {
const bool kHeapPolicySet = [] {
  vorda::platform::KeepLargeBlocksInTheHeap();
  return true;
}();
}  // namespace
