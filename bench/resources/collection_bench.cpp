// One full collection with a million live objects: the pause a game would
// see when the automatic collection runs between two frames. Two heaps of
// the same size: a chain of objects linked through members (marked by the
// collector itself) and an Array holding every object (marked by the Array
// class's "gc_mark" method, in script).
#include <benchmark/benchmark.h>

#include "kernel_bench_support.h"
#include "runtime/collector.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/objects.h"
#include "runtime/process.h"

namespace vorda {
namespace {

constexpr int32_t kLiveObjects = 1'000'000;

const char* const kHeapSource = R"(
  function chain(n) {
    var head, cell, i;
    for (i = 0; i < n; i++) { cell = new Cell(); cell.link(head); head = cell; }
    $heap = head;
  }
  function array(n) {
    var i;
    $heap = new Array();
    for (i = 0; i < n; i++) $heap.add(new Cell());
  })";

// Runs Heap.<method>(n) to its end.
void BuildHeap(const char* method, int32_t n) {
  CompileOnce("Cell", "function link(o) { next = o; }");
  TRTTI* heap = CompileOnce("HeapMaker", kHeapSource);
  TValue self = TValue::Make(vtObject, RefOfObject(NewInstance(heap)));
  ++ObjectOf(self)->refCount;
  TValue count = TValue::Int(n);
  TProcess* p = TProcess::Create(self, {&count, 1}, method, 64 * 1024);
  while (!p->Halted) Run(p, kDefaultSliceSteps);
  TProcess::Free(p);
  Release(self);
}

void FullCollection(benchmark::State& state, const char* shape) {
  BuildHeap(shape, kLiveObjects);
  Collect(RootResource(), nullptr, false);  // leaves only what the heap holds
  CollectionResult last;
  for (auto _ : state) last = Collect(RootResource(), nullptr, false);
  state.counters["live"] = last.live;
  state.counters["pause_ms"] = last.milliseconds;
  SetGlobal("$heap", TValue{});
  Collect(RootResource(), nullptr, false);
}

BENCHMARK_CAPTURE(FullCollection, chain, "chain")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(FullCollection, array, "array")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vorda
