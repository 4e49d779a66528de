// Process natives: making a script process for an object's method, running
// one nested slice of it, suspending, halting, killing, freeing and marking
// it. The first argument is the process as a native value; one that names
// no live process makes a native do nothing.
#include "runtime/natives/core_natives.h"
#include "runtime/interpreter.h"
#include "runtime/native_interface.h"
#include "runtime/process.h"

namespace vorda::natives {
namespace {

TProcess* ProcessOf(const TValue& v) { return v.tag == vtNative ? ResolveHandleAs<TProcess>(v.payload) : nullptr; }

}  // namespace

void ProcessInit(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  const TValue& target = Arg(p, 1);
  if (target.tag != vtObject) {
    SetResultNull(p);
    return;
  }
  std::string method = argc >= 2 ? ToText(Arg(p, 2)) : std::string();
  TProcess* process = TProcess::Create(target, {}, method);
  process->ownedByScript = true;
  SetNative(*p, process);
}

void ProcessExec(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TProcess* process = ProcessOf(Arg(p, 1))) Run(process, kDefaultSliceSteps);
}

void ProcessSuspend(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TProcess* process = ProcessOf(Arg(p, 1))) process->Suspend();
}

void ProcessHalted(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TProcess* process = ProcessOf(Arg(p, 1))) SetFloat(*p, process->Halted ? 1.0f : 0.0f);
}

// A process the kernel made (the one running a destructor, say, reached
// through "currentProcess") is only killed: its maker frees it.
void ProcessFree(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TProcess* process = ProcessOf(Arg(p, 1));
  if (!process) return;
  if (process->ownedByScript)
    TProcess::Free(process);
  else
    process->Kill();
}

void ProcessKill(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TProcess* process = ProcessOf(Arg(p, 1))) process->Kill();
}

void ProcessMark(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TProcess* process = ProcessOf(Arg(p, 1))) process->MarkStack();
}

}  // namespace vorda::natives
