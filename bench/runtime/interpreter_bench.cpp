// Interpreter throughput on hand-assembled code: a counting loop (local
// increment, compare, conditional jump) and a method-call loop. Reports
// instructions per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/classes/class_record.h"
#include "runtime/bytecode/code_fusion.h"
#include "runtime/interpreter.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/objects.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/process.h"

namespace vorda {
namespace {

constexpr int32_t kIterations = 1'000'000;

void Emit(std::vector<uint32_t>& code, std::initializer_list<uint32_t> words) { code.insert(code.end(), words); }
void EmitPushInt(std::vector<uint32_t>& code, int32_t value) {
  Emit(code, {Op_Push, vtInt, static_cast<uint32_t>(value)});
}

// A method body as the compiler lays it out:
//   var i; i = 0; while (i < N) { <step> } return i;
// where `step` is written by the caller and must leave the stack as it was.
template <class Step>
std::vector<uint32_t> CountedLoop(Step step) {
  std::vector<uint32_t> code;
  Emit(code, {Op_LocalValPtr, 0});
  EmitPushInt(code, 0);
  Emit(code, {Op_Subst, Op_Pop});
  size_t loop = code.size();
  Emit(code, {Op_LocalValPtr, 0, Op_Deref});
  EmitPushInt(code, kIterations);
  Emit(code, {Op_LT});
  size_t exitJump = code.size();
  Emit(code, {Op_JumpZero, 0});
  step(code);
  Emit(code, {Op_Jump, static_cast<uint32_t>(static_cast<int32_t>(loop - code.size()) * 4)});
  code[exitJump + 1] = static_cast<uint32_t>((code.size() - exitJump) * 4);
  Emit(code, {Op_LocalValPtr, 0, Op_Deref, Op_Ret, Op_Halt});
  FuseInstructions(code);
  return code;
}

// i += 1
std::vector<uint32_t> CountingLoop() {
  return CountedLoop([](std::vector<uint32_t>& code) {
    Emit(code, {Op_LocalValPtr, 0});
    EmitPushInt(code, 1);
    Emit(code, {Op_AddSubst, Op_Pop});
  });
}

// inc(x) { return x + 1; } and a loop calling it by slot: i = inc(i)
std::vector<uint32_t> IncMethod() { return {12, 0, 38, Op_Push, vtInt, 1, Op_Add, Op_Ret, Op_PushThis, Op_Ret, Op_Halt}; }

std::vector<uint32_t> CallLoop(uint32_t incSlot) {
  return CountedLoop([incSlot](std::vector<uint32_t>& code) {
    Emit(code, {Op_LocalValPtr, 0, Op_PushThis, Op_LocalValPtr, 0, Op_Deref, Op_SCall, 1, incSlot, Op_Subst, Op_Pop});
  });
}

struct Setup {
  TRTTI cls{"Bench"};
  TNormalFunction* AddMethod(const char* name, const std::vector<uint32_t>& code, int params, int locals) {
    auto* method = new TNormalFunction(&cls, Intern(name));
    for (int i = 0; i < params; ++i) method->parameterNames.push_back("p" + std::to_string(i));
    for (int i = 0; i < locals; ++i) method->localNames.push_back("l" + std::to_string(i));
    method->SetCode(std::make_unique<TCompiledInfo>(code, &cls));
    cls.DeclareMethod(method);
    return method;
  }
  Setup() { cls.compiled = true; }
};

// Runs `method` of a fresh object to its end; answers the steps used.
int64_t RunToEnd(TRTTI& cls, const char* method) {
  TfObject* self = NewInstance(&cls);
  TProcess* p = TProcess::Create(TValue::Make(vtObject, RefOfObject(self)), {}, method);
  int64_t steps = 0;
  while (!p->Halted) {
    Run(p, kDefaultSliceSteps);
    steps += p->SliceSteps;
  }
  TProcess::Free(p);
  return steps;
}

void BM_CountingLoop(benchmark::State& state) {
  Setup setup;
  setup.AddMethod("count", CountingLoop(), 0, 1);
  int64_t steps = 0;
  for (auto _ : state) steps += RunToEnd(setup.cls, "count");
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_MethodCallLoop(benchmark::State& state) {
  Setup setup;
  setup.AddMethod("inc", IncMethod(), 1, 0);
  uint32_t slot = static_cast<uint32_t>(setup.cls.MethodSlot(Intern("inc")));
  setup.AddMethod("calls", CallLoop(slot), 0, 1);
  int64_t steps = 0;
  for (auto _ : state) steps += RunToEnd(setup.cls, "calls");
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(kIterations) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MethodCallLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorda
