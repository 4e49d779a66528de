// General natives of the root class: printing, the current process, globals
// by name, marking, the debugger's break, the clock, resources by name, and
// the natives that have no effect.
#include <exception>

#include "platform/clock.h"
#include "runtime/collector.h"
#include "runtime/natives/core_natives.h"
#include "runtime/classes/function.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/native_interface.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "runtime/runtime_context.h"
#include "tools/report/system_log.h"

namespace vorda::natives {

void Print(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  tools::TTraceList trace;
  if (TProcess* process = CurrentProcessForNatives()) trace = process->Trace();
  tools::PrintLine(ToText(Arg(p, 1)), trace);
}

void Suspend(TValue*, int32_t, int32_t) {
  if (TProcess* process = CurrentProcessForNatives()) process->Suspend();
}

void CurrentProcess(TValue* p, int32_t, int32_t) {
  SetResultNative(p, CurrentProcessForNatives());
}

void GetGlobal(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TValue* slot = GlobalSlot(ToText(Arg(p, 1))))
    Assign(*p, slot);
  else
    SetInt(*p, 0);
}

void SetGlobal(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  vorda::SetGlobal(ToText(Arg(p, 1)), Arg(p, 2));
}

void NativeGcMark(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  MarkValue(Arg(p, 1));
}

void BreakExec(TValue*, int32_t, int32_t) {
  StepCap() = 0;
  Runtime().breakRequested = true;
  if (TProcess* process = CurrentProcessForNatives()) process->StepsLeft = 0;
}

void CurrentFunc(TValue* p, int32_t, int32_t) {
  TProcess* process = CurrentProcessForNatives();
  if (!process || !process->FP) return;
  if (TNormalFunction* method = TProcess::MethodOf(process->FP)) SetText(p, method->NameText());
}

void ErrorValue(TValue* p, int32_t, int32_t) { SetError(*p, 0); }

// The program's clock (the virtual one in a headless run, so a game's timing
// is the same on every machine), in whole milliseconds.
void GetTime(TValue* p, int32_t, int32_t) {
  auto ms = static_cast<int64_t>(CurrentClock().NowMs());
  SetInt(*p, static_cast<int32_t>(static_cast<uint32_t>(ms)));  // wraps like a tick count
}

void InitResource(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TResource* root = RootResource();
  TResource* resource = root ? root->Lookup(ToText(Arg(p, 1))) : nullptr;
  bool failed = false;
  if (resource) {
    try {
      resource->Initialize();
    } catch (const std::exception&) {
      failed = true;
    }
  }
  SetInt(*p, failed ? 0 : 1);
}

void GetResource(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TResource* root = RootResource();
  TResource* resource = root ? root->Lookup(ToText(Arg(p, 1))) : nullptr;
  if (resource)
    Assign(*p, &resource->ScriptObject());
  else
    SetInt(*p, 0);
}

void Inspect(TValue*, int32_t, int32_t) {}
void DynamicInspect(TValue*, int32_t, int32_t) {}

}  // namespace vorda::natives
