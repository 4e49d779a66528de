// What a script does most, measured on compiled source with the kernel
// library loaded: assignments of object values (counting), member reads by
// hint, a method that calls a native, string concatenation (a new String and
// the finalisation of a dead one each time), a text grown by `s = s + x` (in
// place, no String made) and hash table puts and gets.
// Each case is a method "run(n)" looping n times; the rate is per loop turn.
#include <benchmark/benchmark.h>

#include "kernel_bench_support.h"
#include "runtime/interpreter.h"
#include "runtime/objects.h"
#include "runtime/process.h"

namespace vorda {
namespace {

constexpr int32_t kTurns = 100'000;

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

void RunCase(benchmark::State& state, const char* name, const char* source) {
  TRTTI* cls = CompileOnce(name, source);
  int64_t steps = 0;
  for (auto _ : state) steps += RunMethod(cls);
  state.counters["turns/s"] =
      benchmark::Counter(static_cast<double>(kTurns) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

struct ScriptCase {
  const char* benchmark;
  const char* className;
  const char* source;
};

const ScriptCase kCases[] = {
    {"BM_ObjectAssignment", "AssignBench", R"(
      function run(n) {
        var a, b, c, i;
        a = new Array();
        for (i = 0; i < n; i++) { b = a; c = b; b = null; }
        return c;
      })"},
    {"BM_MemberByHint", "MemberBench", R"(
      function run(n) {
        var p, i, sum;
        p = this;
        x = 3;
        y = 4;
        sum = 0;
        for (i = 0; i < n; i++) sum = sum + p.x * p.y;
        return sum;
      })"},
    {"BM_NativeCall", "NativeBench", R"(
      function run(n) {
        var s, i, sum;
        s = "twelve chars";
        sum = 0;
        for (i = 0; i < n; i++) sum = sum + s.length();
        return sum;
      })"},
    {"BM_StringConcat", "ConcatBench", R"(
      function run(n) {
        var s, i;
        for (i = 0; i < n; i++) s = "item" + i;
        return s;
      })"},
    {"BM_StringAppend", "AppendBench", R"(
      function run(n) {
        var s, i;
        s = "" + "";
        for (i = 0; i < n; i++) s = s + i;
        return s.length();
      })"},
    {"BM_HashTablePutGet", "HashBench", R"(
      function run(n) {
        var t, i, sum;
        t = new HashTable();
        sum = 0;
        for (i = 0; i < n; i++) t.put(i * 7, i);
        for (i = 0; i < n; i++) sum = sum + t.get(i * 7);
        return sum;
      })"},
};

// Each case compiles its class the first time it runs.
const bool kRegistered = [] {
  for (const ScriptCase& c : kCases) {
    benchmark::RegisterBenchmark(c.benchmark, [c](benchmark::State& state) { RunCase(state, c.className, c.source); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace vorda
