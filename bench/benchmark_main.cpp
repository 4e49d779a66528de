// The main of every benchmark program: large blocks stay in the heap as in
// the vorda program, and the benchmarks run in a kernel of their own, as a
// command does.
#include <benchmark/benchmark.h>

#include "kernel/kernel.h"
#include "platform/heap_policy.h"

int main(int argc, char** argv) {
  vorda::platform::KeepLargeBlocksInTheHeap();
  vorda::Kernel kernel;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
