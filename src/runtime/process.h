// Script processes (`TProcess`): one cooperative thread of the script world,
// with a private fixed-size value stack holding a chain of call frames, a
// program counter and a step budget. The interpreter (interpreter.h) runs a
// process one slice at a time.
// The layout of its frames is in call_frame.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/call_frame.h"
#include "runtime/native_object.h"
#include "runtime/value.h"
#include "tools/report/trace_list.h"

namespace vorda {

class TFunction;
class TNormalFunction;
class TCompiledInfo;
struct RuntimeContext;

constexpr int32_t kDefaultSliceSteps = 123456;

class TProcess : public NativeObject {
 public:
  // A process for `object`'s method `methodName` (the class body when empty;
  // the constructor or destructor for those names, the class body when the
  // class has none) with the given arguments. Raises "Method<name> is
  // undefined." when the class has no such method. The stack gets the
  // default size (see SetDefaultStackSize) unless `stackSize` is given.
  static TProcess* Create(const TValue& object, std::span<const TValue> args, std::string_view methodName,
                          int32_t stackSize = 0);
  // The same for a method already found on the object's class (nullptr:
  // the class body), as a destructor is run: no lookup by name.
  // `methodName` only serves the error text.
  static TProcess* CreateForMethod(TfObject* target, TFunction* method, std::string_view methodName,
                                   std::span<const TValue> args, int32_t stackSize = 0);
  // Kills the process and frees it (deferred to the end of its slice when it
  // is running right now).
  static void Free(TProcess* process);

  const char* KindName() const override { return "TProcess"; }
  static bool MatchesKind(NativeKind k) { return k == NativeKind::Process; }

  void Suspend();
  void Halt();
  // Halts and releases every live slot of the stack and the final value.
  void Kill();
  // Marks every live slot and the final value for the collector.
  void MarkStack() const;
  // A call frame on the stack and the next instruction it runs (for a
  // caller: the one after its call).
  struct FrameView {
    TValue* fp;
    const uint32_t* pc;
  };
  // The call frames, innermost first (none once the process was killed).
  std::vector<FrameView> Frames() const;
  // Source positions of the call frames, innermost first.
  tools::TTraceList Trace() const;
  // The debugger's stack view.
  void DumpStack(std::vector<std::string>& lines) const;
  // How many call frames the stack holds (0 once the process has ended).
  int32_t FrameDepth() const;
  // The object the process runs for: its first frame's receiver (null once
  // the process has ended).
  TValue Receiver() const;

  // Calls `visit` for every live slot: per frame the operand slots and locals
  // (from the stack top up to FP), then the receiver and the arguments.
  // (Used by Kill and MarkStack, where it is defined.)
  template <class Visit>
  void ForEachLiveSlot(Visit&& visit) const;

  // The method a frame runs (nullptr for a class body) and the code it runs.
  static TNormalFunction* MethodOf(TValue* fp);
  TCompiledInfo* CodeOf(TValue* fp) const;

  int32_t StackSize = 0;
  int32_t StepsLeft = 0;
  int32_t SliceSteps = 0;
  uint8_t YieldRequested = 0;
  uint8_t Halted = 0;
  uint8_t Released = 0;
  uint8_t ResultCode = 0;  // 0 normal, 2 ended by a run-time error
  TValue* FP = nullptr;
  TValue* SP = nullptr;
  TValue* ThisSlot = nullptr;
  uint32_t* PC = nullptr;
  TValue* Stack = nullptr;  // the block's lowest slot
  TValue* FinalValue = nullptr;
  uint32_t Point[3] = {0, 0, 0};

  TValue* StackEnd() const { return reinterpret_cast<TValue*>(reinterpret_cast<char*>(Stack) + StackSize); }

  // Slices of this process currently on the interpreter's call chain.
  int32_t runningDepth = 0;
  bool freeRequested = false;
  // Made by a script (the Process class's "native_init"), which then frees
  // it. Every other process (a runner's, a destructor's, an evaluation's)
  // belongs to the kernel code that made it: a script that gets hold of one
  // (through "currentProcess") may kill it but not free it.
  bool ownedByScript = false;
  // The runtime of the kernel that made it (kernels nest, the handle table
  // is the program's).
  const RuntimeContext* kernelRuntime = nullptr;

 private:
  friend struct RuntimeContext;  // frees the spare process
  TProcess() : NativeObject(NativeKind::Process) {}
  ~TProcess() override;
  // The kept process when its stack has this size (it is no longer kept).
  static TProcess* TakeSpare(int32_t stackSize);
  // Back to the state of a new process; the stack block stays.
  void ResetState();
};

// Every process the active kernel made that is alive, in the order they
// were registered.
std::vector<TProcess*> LiveProcesses();

// The largest stack a process gets; larger requests get this.
constexpr int32_t kMaxStackSize = 64 << 20;

// The stack size given to processes made from now on (bytes; 1024 at start).
void SetDefaultStackSize(int32_t bytes);
int32_t DefaultStackSize();

}  // namespace vorda
