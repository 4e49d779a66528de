/*
 * A process runs one method, or the class body code, of an object on its own downward-growing
 * value stack. Create resolves a method name, and CreateForMethod builds the bottom frame with the
 * receiver in the top slot and the arguments below it. Free kills the process, then keeps it as
 * the single spare or deletes it. The stack walkers (ForEachLiveSlot, Frames, DumpStack) follow
 * each frame header's callerFP from FP, stopping at a receiver or frame outside the stack, or at a
 * chain that does not climb. Kill and MarkStack release or mark the same live slots.
 */
#include "runtime/process.h"

#include <algorithm>

#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/collector.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/runtime_context.h"
#include "runtime/runtime_error.h"
#include "runtime/statistics.h"
#include "tools/report/messages.h"

namespace vorda {

using tools::Translate;

namespace {


// The code a process runs when its class has no body code: push 0.0, halt.
TCompiledInfo& EmptyBody() {
  static const uint32_t words[] = {Op_Push, vtFloat, 0, Op_Halt};
  // One static body is shared by every class that has no body code of its own.
  static TCompiledInfo empty(words, nullptr);
  return empty;
}

TCompiledInfo& BodyOf(TRTTI* cls) {
  TCompiledInfo* body = cls ? cls->BodyCode() : nullptr;
  return body ? *body : EmptyBody();
}

// The half-open range Stack .. StackEnd(): StackEnd() itself lies outside.
bool IsInside(const TProcess& p, const TValue* slot) { return slot >= p.Stack && slot < p.StackEnd(); }

// A stack size in bytes rounded up to whole slots, within 0 .. kMaxStackSize
// (a script may ask for any number).
int32_t RoundedStackSize(int64_t bytes) {
  bytes = std::clamp<int64_t>(bytes, 0, kMaxStackSize);
  // Clamped, then rounded up to a multiple of 8: 13 gives 16, and -5 gives 0.
  return static_cast<int32_t>((bytes + 7) & ~int64_t{7});
}

}  // namespace

void SetDefaultStackSize(int32_t bytes) { Runtime().defaultStackSize = bytes; }
int32_t DefaultStackSize() { return Runtime().defaultStackSize; }

TProcess* TProcess::Create(const TValue& object, std::span<const TValue> args, std::string_view methodName,
                           int32_t requestedStackSize) {
  TfObject* target = ObjectOf(object);
  if (!target) RaiseRuntimeError(ToText(object) + Translate(" is not Object."));
  TRTTI* cls = target->Class();

  TFunction* found = nullptr;
  if (!methodName.empty()) {
    // Interned once and compared as symbols, so each call interns only the asked name.
    static const Symbol constructorName = Intern("constructor");
    static const Symbol destructorName = Intern("destructor");
    Symbol name = Intern(methodName);
    // A missing constructor or destructor leaves found null, and the process then runs the class
    // body code; only an unknown ordinary method raises.
    if (name == constructorName)
      found = cls->Constructor();
    else if (name == destructorName)
      found = cls->Destructor();
    else if (!(found = cls->FindMethod(name)))
      RaiseRuntimeError(Translate("Method") + std::string(methodName) + Translate(" is undefined."));
  }
  return CreateForMethod(target, found, methodName, args, requestedStackSize);
}

TProcess* TProcess::CreateForMethod(TfObject* target, TFunction* found, std::string_view methodName,
                                    std::span<const TValue> args, int32_t requestedStackSize) {
  TRTTI* cls = target->Class();
  auto* method = found && !found->IsNative() ? static_cast<TNormalFunction*>(found) : nullptr;
  // A native function, or a method without compiled code, cannot become the frame of a process.
  if (found && (!method || !method->Code()))
    RaiseRuntimeError(Translate(tools::Native("Native関数")) + std::string(methodName) +
                      Translate(" cannot be invoked."));

  // A request of 0 or below falls back to the runtime default; 100 becomes 104.
  int32_t stackSize = RoundedStackSize(requestedStackSize > 0 ? requestedStackSize : Runtime().defaultStackSize);
  int32_t argc = static_cast<int32_t>(args.size());
  int32_t locals = method ? method->LocalCount() : 0;
  // The bottom frame with its arguments and locals must fit, or the process is never created.
  if (BottomFrameBytes(argc, locals) > stackSize) RaiseRuntimeError(Translate("Stack Overflow."));

  // The spare is only taken when its stack size matches exactly; otherwise a fresh process and
  // stack are made.
  TProcess* p = TakeSpare(stackSize);
  if (!p) {
    p = new TProcess();
    p->StackSize = stackSize;
    p->Stack = static_cast<TValue*>(ValueArena::Allocate(stackSize));
  }
  // Counted for reused and new processes alike, since Free decrements both kinds.
  ++Stats().processes;
  ++Stats().stacks;
  ++Stats().blocks;
  TValue* receiver = p->StackEnd() - 1;
  FrameLayout frame = BuildFrame(FrameKind::Bottom, p->Stack, receiver - argc, argc, method ? method->GetHandle() : 0,
                                 locals, 0, 0, p->Point);
  // A reused stack still holds the values of its last run (released by then).
  for (int32_t i = 0; i <= argc; ++i) receiver[-i] = TValue{};
  SetObject(*receiver, target);
  // Argument i goes to receiver[-(i + 1)], so the first argument sits just below the receiver.
  for (int32_t i = 0; i < argc; ++i) Assign(receiver[-(i + 1)], &args[i]);
  p->FP = frame.fp;
  p->SP = frame.sp;
  p->ThisSlot = receiver;
  p->FinalValue = nullptr;
  // Without a method the process starts at the body code of the target's class.
  p->PC = method ? method->Code()->Code() : BodyOf(cls).Code();
  // LiveProcesses uses this to list only the processes of the current runtime.
  p->kernelRuntime = &Runtime();
  return p;
}

TProcess::~TProcess() { ValueArena::Free(Stack, StackSize); }

TProcess* TProcess::TakeSpare(int32_t stackSize) {
  TProcess*& kept = Runtime().spare;
  TProcess* spare = kept;
  // A spare of another size stays kept for a later call.
  if (!spare || spare->StackSize != stackSize) return nullptr;
  kept = nullptr;
  // The registers are cleared and the handle registered again, since Free unregistered it.
  spare->ResetState();
  spare->Register();
  return spare;
}

void TProcess::Free(TProcess* process) {
  if (!process) return;
  process->Kill();
  // A process still running (runningDepth above 0) is only flagged here after Kill; the counters
  // and the memory are left for later.
  if (process->runningDepth > 0) {
    process->freeRequested = true;
    return;
  }
  --Stats().processes;
  --Stats().stacks;
  --Stats().blocks;
  // Destructors run one short process per dead object: keeping the last
  // freed process (its handle and its stack) for the next spares a
  // registration, an allocation and the clearing of a whole stack each time.
  // While kept it stays as Kill left it (halted, stack released) and its
  // handle designates nothing, as the handle of a deleted process would.
  RuntimeContext& runtime = Runtime();
  // Only one spare is kept, and only of the default stack size; any other freed process is
  // deleted.
  if (!runtime.spare && process->StackSize == runtime.defaultStackSize) {
    process->Unregister();
    runtime.spare = process;
    return;
  }
  delete process;
}

void TProcess::ResetState() {
  StepsLeft = SliceSteps = 0;
  YieldRequested = Halted = Released = ResultCode = 0;
  FP = SP = ThisSlot = FinalValue = nullptr;
  PC = nullptr;
  Point[0] = Point[1] = Point[2] = 0;
  runningDepth = 0;
  freeRequested = false;
  ownedByScript = false;
}

void TProcess::Suspend() {
  YieldRequested = 1;
  // SliceSteps drops the unused steps so it counts the steps actually run: a slice of 1000 with
  // 400 left becomes 600.
  SliceSteps -= StepsLeft;
  StepsLeft = 0;
}

void TProcess::Halt() {
  Halted = 1;
  // The same step accounting as Suspend; Halted stays set while Suspend's flag may be cleared by
  // the scheduler.
  SliceSteps -= StepsLeft;
  StepsLeft = 0;
}

template <class Visit>
void TProcess::ForEachLiveSlot(Visit&& visit) const {
  TValue* p = SP;
  TValue* fp = FP;
  while (fp && IsInside(*this, fp)) {
    // Per frame: the slots from the low end p up to FP, then the receiver and its argc arguments
    // below it; the caller's slots begin just above the receiver.
    for (TValue* slot = p; slot <= fp; ++slot)
      if (IsInside(*this, slot)) visit(*slot);
    FrameHeader* header = HeaderOfFrame(fp);
    TValue* receiver = SlotFromRef(header->receiver);
    // A receiver outside the stack ends the walk, since its argument slots cannot be located.
    if (!IsInside(*this, receiver)) break;
    for (int32_t i = 0; i <= header->argc && IsInside(*this, receiver - i); ++i) visit(receiver[-i]);
    p = receiver + 1;
    TValue* caller = header->callerFP ? SlotFromRef(header->callerFP) : nullptr;
    if (caller && caller <= fp) break;  // a chain that does not climb is broken
    fp = caller;
  }
}

void TProcess::Kill() {
  // Released makes a second Kill, e.g. from Free after the process already ended, do nothing.
  if (Released) return;
  Halt();
  // A count that goes wrong here must not stop the rest of the stack from
  // being released: the process is dead either way. Each slot is left null,
  // so that code still holding a slot of this process (a native that was
  // running in it) cannot release its value a second time.
  auto release = [](TValue& slot) {
    try {
      Release(slot);
    } catch (const ERuntimeError&) {
    }
    slot = TValue{};
  };
  ForEachLiveSlot(release);
  // FinalValue is released through the same lambda, so it too is nulled afterwards.
  if (FinalValue) release(*FinalValue);
  Released = 1;
}

void TProcess::MarkStack() const {
  ForEachLiveSlot([](TValue& slot) { MarkValue(slot); });
  // The collector reaches every value a process still holds through these marks.
  if (FinalValue) MarkValue(*FinalValue);
}

TNormalFunction* TProcess::MethodOf(TValue* fp) {
  // A method handle of 0 marks a frame that runs class body code.
  return HeaderOfFrame(fp)->method ? ResolveHandleAs<TNormalFunction>(HeaderOfFrame(fp)->method) : nullptr;
}

TCompiledInfo* TProcess::CodeOf(TValue* fp) const {
  if (TNormalFunction* method = MethodOf(fp)) return method->Code();
  // Body-code frames find their code through the receiver's class, the empty body when there is
  // none.
  TfObject* receiver = ObjectOf(*SlotFromRef(HeaderOfFrame(fp)->receiver));
  return &BodyOf(receiver ? receiver->Class() : nullptr);
}

std::vector<TProcess::FrameView> TProcess::Frames() const {
  std::vector<FrameView> frames;
  // A released process reports no frames; its slots were already cleared by Kill.
  if (Released) return frames;
  const uint32_t* pc = PC;
  TValue* fp = FP;
  while (fp && IsInside(*this, fp)) {
    // The innermost frame uses the live PC; each caller uses the return PC stored in the header of
    // the frame it called.
    frames.push_back({fp, pc});
    FrameHeader* header = HeaderOfFrame(fp);
    pc = CodeRefToPointer(header->returnPC);
    TValue* caller = header->callerFP ? SlotFromRef(header->callerFP) : nullptr;
    if (caller && caller <= fp) break;
    fp = caller;
  }
  return frames;
}

tools::TTraceList TProcess::Trace() const {
  tools::TTraceList trace;
  for (const FrameView& frame : Frames()) {
    TCompiledInfo* code = CodeOf(frame.fp);
    if (!code) continue;
    // Text before the last comma names the class for FindClassForTrace, and the digits after it
    // are the line; "none" and comma-less positions add no entry.
    std::string position = code->PositionOf(frame.pc);
    size_t comma = position.rfind(',');
    if (position != "none" && comma != std::string::npos) {
      TRTTI* cls = FindClassForTrace(position.substr(0, comma), code->Owner());
      if (cls) trace.AddEntry(cls->sourcePath, std::atoi(position.c_str() + comma + 1));
    }
  }
  return trace;
}

// A halted process reports depth 0 without walking its frames.
int32_t TProcess::FrameDepth() const { return Halted ? 0 : static_cast<int32_t>(Frames().size()); }

TValue TProcess::Receiver() const {
  std::vector<FrameView> frames = Frames();
  if (frames.empty()) return TValue{};
  // frames.back() is the outermost, bottom frame, whose receiver is the object the process was
  // created for.
  TValue* receiver = SlotFromRef(HeaderOfFrame(frames.back().fp)->receiver);
  return IsInside(*this, receiver) ? *receiver : TValue{};
}

std::vector<TProcess*> LiveProcesses() {
  std::vector<TProcess*> processes;
  const RuntimeContext* runtime = &Runtime();
  // Every registered handle is scanned; a kept spare, unregistered in Free, is not among them.
  for (NativeObject* object : handle_detail::g_table.entries)
    if (object && object->Kind() == NativeKind::Process && static_cast<TProcess*>(object)->kernelRuntime == runtime)
      processes.push_back(static_cast<TProcess*>(object));
  return processes;
}

void TProcess::DumpStack(std::vector<std::string>& lines) const {
  if (Released) return;
  TValue* p = SP;
  TValue* fp = FP;
  while (fp && IsInside(*this, fp)) {
    lines.push_back("stacks");
    for (TValue* slot = p; slot <= fp; ++slot)
      if (IsInside(*this, slot)) lines.push_back(ToText(*slot));
    FrameHeader* header = HeaderOfFrame(fp);
    TValue* receiver = SlotFromRef(header->receiver);
    if (!IsInside(*this, receiver)) break;
    lines.push_back("args/this " + std::to_string(header->argc));
    // Arguments are listed from the farthest below the receiver up to the receiver itself.
    for (int32_t i = header->argc; i >= 0; --i)
      if (IsInside(*this, receiver - i)) lines.push_back(ToText(receiver[-i]));
    p = receiver + 1;
    TValue* caller = header->callerFP ? SlotFromRef(header->callerFP) : nullptr;
    if (caller && caller <= fp) break;
    fp = caller;
  }
  lines.push_back("-----------");
  // The last line is the top slot, the receiver of the bottom frame.
  lines.push_back(ToText(StackEnd()[-1]));
}

// The runtime context owns the kept spare and deletes it with itself.
RuntimeContext::~RuntimeContext() { delete spare; }

}  // namespace vorda
