// Any byte string as a whole script: it is compiled as a class and its body
// run, as `vorda run` would, with a bounded number of steps in all (nested
// runs included) and a small memory budget. Whatever the text, compiling and
// running must neither crash, nor hang, nor trip a sanitizer: faults of the
// script end in errors of the script's own process.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "compiler/source_evaluation.h"
#include "kernel/startup.h"
#include "resources/program_folder.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/interpreter.h"
#include "runtime/memory_budget.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"
#include "tools/report/system_log.h"

using namespace vorda;

namespace {

// Steps all slices of one input may take together.
constexpr int32_t kStepBudget = 200'000;
// What the script world may hold beyond what the kernel held at start, all
// inputs together: an input that leaves something behind (a process nothing
// frees yet) makes later inputs run out sooner, never the fuzzer itself.
constexpr size_t kMemoryBudget = size_t(384) << 20;
size_t g_kernelMemory = 0;

void Ignore(TValue*, int32_t, int32_t) {}

// Inputs must not feed each other: what one left in the "$" globals is
// released before the next runs (the globals themselves stay, empty).
void ClearGlobals() {
  TResourceList* globals = FindList("usrglobal");
  if (!globals) return;
  for (auto it = globals->Iterator(); it->HasNext();) {
    if (TValue* value = it->Next()->ValueRef()) {
      Release(*value);
      *value = TValue{};
    }
  }
}

void StartOnce() {
  static const bool started = [] {
    tools::SetLogSink({[](std::string_view) {}, [](std::string_view) {}, [](std::string_view) {}});
    tools::SetEchoToConsole(false);
    ProgramFolderSearch search = FindProgramFolder("");
    if (!search.folder || !StartKernelLibrary(*search.folder)) std::abort();
    tools::SetLogFile("");  // millions of runs: no log file
    compiler::SetImplicitSuperclass(Kernel().object);
    // Natives that reach outside the script world do nothing here.
    if (TRTTI* system = FindClassByName("System")) system->BindNative("_n_exit", &Ignore);
    // When the step cap is used up, everything stops: the cap stays at 0.
    SetDebuggerStop([] {});
    g_kernelMemory = MemoryInUse();
    return true;
  }();
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto cls = std::make_unique<TRTTI>("fuzzed");
  if (compiler::CompileClassText(*cls, text, false) || !cls->compiled) return 0;

  SetMemoryLimit(g_kernelMemory + kMemoryBudget);
  StepCap() = kStepBudget;
  TfObject* self = NewInstance(cls.get());
  try {
    TProcess* process = TProcess::Create(TValue::Make(vtObject, RefOfObject(self)), {}, "");
    for (int slice = 0; slice < 100 && !process->Halted && StepCap() > 0; ++slice) Run(process, kDefaultSliceSteps);
    TProcess::Free(process);
  } catch (const ERuntimeError&) {
  }
  StepCap() = kDefaultSliceSteps;
  ClearGlobals();
  // As an evaluation does: an instance something still holds keeps its class.
  if (self->refCount > 0 || !FinalizeUnreferenced(self)) cls.release();
  SetMemoryLimit(0);
  return 0;
}
