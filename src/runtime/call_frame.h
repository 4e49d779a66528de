// Call frames on a process's stack, and the one function that builds them:
// both the first frame of a new process and every call the interpreter makes.
//
// The stack grows down from the end of its block. From higher addresses to
// lower, a frame holds:
//   the receiver slot                      <- the caller pushed it first
//   the arguments (argument i at receiver - (i + 1))
//   the header: eight 32-bit words (FrameHeader), four slots
//   local 0 .. local n-1                   <- FP is the slot of local 0
//   the operand slots, down to SP
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/native_object.h"
#include "runtime/value.h"

namespace vorda {

struct FrameHeader {
  Handle method;      // FP+8: the method being run; 0 for a class body
  uint32_t returnPC;  // FP+12: code reference of the caller's next instruction
  int32_t argc;       // FP+16
  Ref receiver;       // FP+20: the receiver slot
  Ref callerFP;       // FP+24: 0 for the bottom frame
  uint32_t point[3];  // FP+28..36: the caller's source position
};

// The header fills the slots between the last argument and local 0.
inline constexpr int32_t kFrameHeaderSlots = sizeof(FrameHeader) / sizeof(TValue);
static_assert(sizeof(FrameHeader) == 32 && kFrameHeaderSlots == 4);

// The stack rule. Every frame lies inside the block, down to the slot of
// local 0 at least. A call's frame also leaves this many bytes free below its
// new stack top, so that the method's first operand pushes, and the natives
// it calls, find room without a check of their own.
inline constexpr ptrdiff_t kCallReserveBytes = 100;

enum class FrameKind : uint8_t {
  Bottom,  // the first frame of a new process: it must fit the block
  Call,    // a call made by running code: it must also leave the reserve
};

inline FrameHeader* HeaderOfFrame(TValue* fp) { return reinterpret_cast<FrameHeader*>(fp + 1); }

// Bytes a process's first frame takes from the end of the block: the
// receiver, the arguments, the header and the locals (the slot of local 0
// at least, which FP addresses even in a class body).
inline constexpr int64_t BottomFrameBytes(int64_t argc, int64_t locals) {
  return static_cast<int64_t>(sizeof(TValue)) * (1 + argc + kFrameHeaderSlots + (locals > 1 ? locals : 1));
}

// Where a frame goes and where its stack top starts.
struct FrameLayout {
  TValue* fp;
  TValue* sp;
};

// Builds a frame for `locals` locals above `top`, the stack's top slot at
// the call: the last argument, or the receiver slot when there are none (the
// receiver is `argc` slots above it). Writes the header and sets the locals
// to null. Answers {nullptr, nullptr}, having written nothing, when the frame
// would break the stack rule for its kind. `method` is 0 for a class body
// (which has no locals); `returnPC` is a code reference and `callerFP` an
// arena reference, both 0 for the bottom frame.
inline FrameLayout BuildFrame(FrameKind kind, TValue* stackLow, TValue* top, int32_t argc, Handle method,
                              int32_t locals, uint32_t returnPC, Ref callerFP, const uint32_t (&point)[3]) {
  TValue* receiver = top + argc;
  TValue* fp = top - kFrameHeaderSlots - 1;
  TValue* sp = fp - (locals - 1);
  if (kind == FrameKind::Call) {
    if (reinterpret_cast<intptr_t>(sp) - reinterpret_cast<intptr_t>(stackLow) < kCallReserveBytes) return {};
  } else {
    intptr_t blockBytes = reinterpret_cast<intptr_t>(receiver + 1) - reinterpret_cast<intptr_t>(stackLow);
    if (blockBytes < BottomFrameBytes(argc, locals)) return {};
  }
  FrameHeader* header = HeaderOfFrame(fp);
  header->method = method;
  header->returnPC = returnPC;
  header->argc = argc;
  header->receiver = PointerToRef(receiver);
  header->callerFP = callerFP;
  header->point[0] = point[0];
  header->point[1] = point[1];
  header->point[2] = point[2];
  for (int32_t k = 0; k < locals; ++k) fp[-k] = TValue{};
  return {fp, sp};
}

}  // namespace vorda
