// What a script does most, measured on compiled source with the kernel
// library loaded: assignments of object values (counting), member reads by
// hint, a method that calls a native, string concatenation (a new String and
// the finalisation of a dead one each time) and hash table puts and gets.
// Each case is a method "run(n)" looping n times; the rate is per loop turn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "compiler/source_evaluation.h"
#include "platform/file_system.h"
#include "resources/kernel_startup.h"
#include "resources/resource_tree.h"
#include "runtime/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/kernel_classes.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "tools/system_log.h"

namespace vorda {
namespace {

constexpr int32_t kTurns = 100'000;

void StartKernelOnce() {
  static const bool started = [] {
    tools::SetEchoToConsole(false);
    if (!StartKernel(FindKernelFolder(platform::ProgramDirectory()))) {
      std::fprintf(stderr, "script_ops_bench: the kernel library did not start\n");
      std::abort();
    }
    compiler::SetImplicitSuperclass(Kernel().object);
    return true;
  }();
  (void)started;
}

// A class compiled from `source`, kept for the program's life.
TRTTI* CompileOnce(const char* name, const char* source) {
  StartKernelOnce();
  auto* cls = new TRTTI(name);
  RootResource()->Add(cls);
  if (compiler::CompileClassText(*cls, source, true) || !cls->compiled) {
    std::fprintf(stderr, "script_ops_bench: %s did not compile\n", name);
    std::abort();
  }
  return cls;
}

// Runs cls.run(kTurns) on a fresh instance to its end; answers the steps.
int64_t RunMethod(TRTTI* cls) {
  TValue self = TValue::Make(vtObject, RefOfObject(NewInstance(cls)));
  ++ObjectOf(self)->refCount;
  TValue n = TValue::Int(kTurns);
  TProcess* p = TProcess::Create(self, {&n, 1}, "run", 64 * 1024);
  int64_t steps = 0;
  while (!p->Halted) {
    Run(p, kDefaultSliceSteps);
    steps += p->SliceSteps;
  }
  TProcess::Free(p);
  Release(self);
  return steps;
}

void RunCase(benchmark::State& state, TRTTI* cls) {
  int64_t steps = 0;
  for (auto _ : state) steps += RunMethod(cls);
  state.counters["turns/s"] =
      benchmark::Counter(static_cast<double>(kTurns) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_ObjectAssignment(benchmark::State& state) {
  static TRTTI* cls = CompileOnce("AssignBench", R"(
    function run(n) {
      var a, b, c, i;
      a = new Array();
      for (i = 0; i < n; i++) { b = a; c = b; b = null; }
      return c;
    })");
  RunCase(state, cls);
}
BENCHMARK(BM_ObjectAssignment)->Unit(benchmark::kMillisecond);

void BM_MemberByHint(benchmark::State& state) {
  static TRTTI* cls = CompileOnce("MemberBench", R"(
    function run(n) {
      var p, i, sum;
      p = this;
      x = 3;
      y = 4;
      sum = 0;
      for (i = 0; i < n; i++) sum = sum + p.x * p.y;
      return sum;
    })");
  RunCase(state, cls);
}
BENCHMARK(BM_MemberByHint)->Unit(benchmark::kMillisecond);

void BM_NativeCall(benchmark::State& state) {
  static TRTTI* cls = CompileOnce("NativeBench", R"(
    function run(n) {
      var s, i, sum;
      s = "twelve chars";
      sum = 0;
      for (i = 0; i < n; i++) sum = sum + s.length();
      return sum;
    })");
  RunCase(state, cls);
}
BENCHMARK(BM_NativeCall)->Unit(benchmark::kMillisecond);

void BM_StringConcat(benchmark::State& state) {
  static TRTTI* cls = CompileOnce("ConcatBench", R"(
    function run(n) {
      var s, i;
      for (i = 0; i < n; i++) s = "item" + i;
      return s;
    })");
  RunCase(state, cls);
}
BENCHMARK(BM_StringConcat)->Unit(benchmark::kMillisecond);

void BM_HashTablePutGet(benchmark::State& state) {
  static TRTTI* cls = CompileOnce("HashBench", R"(
    function run(n) {
      var t, i, sum;
      t = new HashTable();
      sum = 0;
      for (i = 0; i < n; i++) t.put(i * 7, i);
      for (i = 0; i < n; i++) sum = sum + t.get(i * 7);
      return sum;
    })");
  RunCase(state, cls);
}
BENCHMARK(BM_HashTablePutGet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorda
