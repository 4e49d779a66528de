// The main of every benchmark program: large blocks stay in the heap as in
// the vorda program, and, unless the program times only drawing that needs
// no kernel (VORDA_BENCH_WITHOUT_KERNEL), the benchmarks run in a kernel of
// their own, as a command does.
#include <benchmark/benchmark.h>

#include "platform/heap_policy.h"
#ifndef VORDA_BENCH_WITHOUT_KERNEL
#include "kernel/kernel.h"
#endif

int main(int argc, char** argv) {
  vorda::platform::KeepLargeBlocksInTheHeap();
#ifndef VORDA_BENCH_WITHOUT_KERNEL
  vorda::Kernel kernel;
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
