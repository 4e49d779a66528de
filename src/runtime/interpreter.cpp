// The interpreter loop. Registers (program counter, stack pointer, frame,
// receiver, steps left) live in locals while a slice runs and are written
// back to the process before anything that may look at it: natives, reports,
// nested runs, errors. Dispatch is a computed goto where the compiler offers
// it, a switch otherwise; both count exactly one step per instruction.
#include "runtime/interpreter.h"

#include <cmath>
#include <cstring>
#include <new>

#include "runtime/arithmetic.h"
#include "runtime/classes/class_record.h"
#include "runtime/element_list.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/memory_budget.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/process.h"
#include "runtime/runtime_context.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

#if defined(__GNUC__) && !defined(VORDA_SWITCH_DISPATCH)
#define VORDA_COMPUTED_GOTO 1
#pragma GCC diagnostic ignored "-Wpedantic"
#else
#define VORDA_COMPUTED_GOTO 0
#endif

namespace vorda {

using tools::Translate;

namespace {

// Runs nest: a native runs a process, NewInstance runs a destructor, a
// snippet is evaluated. This bounds how deep.
constexpr int32_t kMaxNestedRuns = 200;

[[noreturn]] void StackOverflow() { RaiseRuntimeError(Translate("Stack Overflow.")); }

[[noreturn]] void InvalidInstruction(uint32_t opcode) {
  RaiseRuntimeError(Translate("Invalid Instruction") + std::to_string(opcode));
}

// "<value> is not initialized." or "<value> is not Object." An unassigned
// variable's text is "Variable" and its name; here "Variable" is translated
// like the other pieces, while scripts that turn the value into text keep
// reading the text itself.
std::string NotAnObject(const TValue& v) {
  if (v.tag == vtUnassigned) return Translate("Variable") + SymbolName(v.payload) + Translate(" is not initialized.");
  return ToText(v) + Translate(" is not Object.");
}

void ReportFieldOfNonObject(const TValue& v, Symbol name) {
  ReportNonFatal(NotAnObject(v) + Translate(" Field") + SymbolName(name) + Translate(" cannot be read."));
}

void ReportUndefinedMember(Symbol name) {
  ReportNonFatal(Translate("Variable") + SymbolName(name) + Translate(" is not defined."));
}

// A reference to the scratch value, set to error 0: the target of a member
// reference that has no real member.
TValue ScratchErrorReference() {
  SetError(ScratchValue(), 0);
  return TValue::Make(vtRef, PointerToRef(&ScratchValue()));
}

[[noreturn]] void RaiseNativeCalledDynamically(Symbol name) {
  RaiseRuntimeError(Translate(tools::Native("Native関数")) + SymbolName(name) + Translate(" cannot be invoked."));
}

// The method a dynamic call enters: by name in the receiver's class, else the
// class's "_errorHook"; for a non-object receiver the root class's
// "_errorHook". A missing method is reported and the call goes on in the
// hook; without a hook the same message ends the process, and is then shown
// once, by that error's report, not a second time as a report before it.
TNormalFunction* ResolveDynamicCall(const TValue& receiver, Symbol name, uint32_t& hint) {
  TFunction* method = nullptr;
  if (TfObject* object = ObjectOf(receiver)) {
    TRTTI* cls = object->Class();
    method = cls->DynamicLookup(name, hint);
    if (method && method->IsNative()) RaiseNativeCalledDynamically(name);
    if (!method) {
      std::string message = Translate("Method") + SymbolName(name) + Translate(" is not defined.");
      method = cls->DynamicLookup(Symbols().errorHook, hint);
      if (!method) RaiseRuntimeError(message);
      ReportNonFatal(message);
    }
  } else {
    std::string message = NotAnObject(receiver) + Translate(" Method") + SymbolName(name) + Translate(" cannot be called.");
    TRTTI* root = CoreClasses().object;
    method = root ? root->DynamicLookup(Symbols().errorHook, hint) : nullptr;
    if (!method) RaiseRuntimeError(message);
    if (receiver.tag != vtError) ReportNonFatal(message);
  }
  if (method->IsNative()) RaiseNativeCalledDynamically(method->Name());
  return static_cast<TNormalFunction*>(method);
}

[[noreturn, gnu::cold, gnu::noinline]] void RaiseMethodNotDefined(const std::string& description) {
  RaiseRuntimeError(Translate("Method") + description + Translate(" is not defined."));
}

// The method when it is compiled script code, else nullptr.
inline TNormalFunction* CompiledMethod(TFunction* method) {
  if (!method || method->IsNative() || !static_cast<TNormalFunction*>(method)->Code()) return nullptr;
  return static_cast<TNormalFunction*>(method);
}

// Writes a value straight into its slot as one 64-bit store. Assigning a
// TValue built by TValue::Make here leaves GCC copying the value through
// several temporaries on the C stack in this large function first.
inline void Put(TValue& slot, TVType tag, uint32_t payload) {
  uint64_t word = static_cast<uint64_t>(tag) | static_cast<uint64_t>(payload) << 32;
  std::memcpy(static_cast<void*>(&slot), &word, sizeof word);
}
inline void PutFloat(TValue& slot, float f) { Put(slot, vtFloat, std::bit_cast<uint32_t>(f)); }
// An int from its 32 bits (wrapped arithmetic is done on the unsigned bits).
inline void PutInt(TValue& slot, uint32_t bits) { Put(slot, vtInt, bits); }
// `+=` (Op_AddSubst) or `-=` of an int amount on an int target.
inline void AddSubstituteInt(uint32_t op, TValue& target, uint32_t amount) {
  PutInt(target, op == Op_AddSubst ? target.payload + amount : target.payload - amount);
}

inline bool IsNumberTag(uint8_t tag) { return tag == vtInt || tag == vtFloat; }
// A number as a single (an int converted), as comparisons take it.
inline float SingleOf(const TValue& v) {
  return v.tag == vtInt ? static_cast<float>(v.IntPayload()) : v.FloatPayload();
}

// l op r (+ - * /) for two numbers of which at least one is a float, when
// the result is an ordinary single: the common case stays inline. Answers false for
// anything else (the full rules then apply, raising where they must).
inline bool FastFloatArithmetic(uint32_t op, TValue& l, const TValue& r) {
  if (!IsNumberTag(l.tag) || !IsNumberTag(r.tag)) return false;
  double a = l.tag == vtInt ? static_cast<double>(l.IntPayload()) : l.FloatPayload();
  double b = r.tag == vtInt ? static_cast<double>(r.IntPayload()) : r.FloatPayload();
  if (op == Op_Div && b == 0) return false;  // the full rules raise
  double result = op == Op_Add ? a + b : op == Op_Sub ? a - b : op == Op_Mul ? a * b : a / b;
  float single = static_cast<float>(result);
  if (!std::isfinite(single)) return false;
  PutFloat(l, single);
  return true;
}

// l op r for + - * / % when both are numbers and the result needs none of
// the rarer rules (ints wrap on + - *, an exact int quotient stays an int,
// % by a positive int); answers false for everything else, which the full
// rules then handle (raising where they must).
inline bool FastArithmetic(uint32_t op, TValue& l, const TValue& r) {
  if (l.tag == vtInt && r.tag == vtInt) {
    int32_t a = l.IntPayload(), b = r.IntPayload();
    switch (op) {
      // Whole values are stored: a 4-byte store read back as 8 bytes by the
      // next instruction would stall the store buffer.
      case Op_Add: PutInt(l, l.payload + r.payload); return true;
      case Op_Sub: PutInt(l, l.payload - r.payload); return true;
      case Op_Mul: PutInt(l, l.payload * r.payload); return true;
      case Op_Div:
        if (b == 0 || b == -1) return false;  // an error, or a quotient that may wrap
        if (a % b == 0)
          PutInt(l, static_cast<uint32_t>(a / b));
        else
          PutFloat(l, static_cast<float>(static_cast<double>(a) / b));
        return true;
      default:  // Op_Mod
        if (b <= 0) return false;
        PutInt(l, static_cast<uint32_t>(a % b));
        return true;
    }
  }
  return op != Op_Mod && FastFloatArithmetic(op, l, r);
}

inline bool IsArithmeticOpcode(uint32_t op) { return op >= Op_Add && op <= Op_Mod; }

// ---- Look-ahead pairs ----
// A few instructions look at the instruction that follows them and, when it
// is their usual partner, complete both in one dispatch:
//   Op_Push of a number, then + - * / %         "x * 2"
//   Op_Push of an int, then Op_AddSubst or Op_SubSubst, then Op_Pop   "i += 1;"
//   a comparison, then Op_JumpZero              the test of an if or a loop
//   Op_Subst, then Op_Pop                       an assignment statement
//   Op_AddSubst or Op_SubSubst of ints, then Op_Pop
// and one that only looks: Op_Add before Op_Subst ("s = s + x") may extend the
// variable's String in place, since the Subst will overwrite the variable.
// They share one rule: a pair completes together only when the budget still
// holds a step for the partner (PairPartner below answers the partner's
// opcode only then), and the partner's step is counted as it completes.
// Otherwise the first instruction runs alone and the partner is dispatched
// on its own, in this slice or the next. So the steps counted, the places
// where a slice can end and everything a slice boundary can observe are
// exactly those of running the instructions one by one.
//
// This is done at dispatch rather than with new fused opcodes because the
// instruction stream is fixed: compiled class files store it, the listing
// and the link information show it, and the debugger steps through it one
// instruction at a time. Pairing at dispatch keeps all of that and still
// saves the second dispatch and the store and reload of the value passed
// between the two.

// Matches no opcode.
constexpr uint32_t kNoPartner = ~0u;

// The opcode at `next` when a pair may complete now (the budget holds its
// step), else kNoPartner.
inline uint32_t PairPartner(const uint32_t* next, int32_t steps) { return steps > 0 ? *next : kNoPartner; }

// Executes instructions of the current process while it has steps left.
void Execute(TProcess* const p) {
  uint32_t* pc = p->PC;
  TValue* sp = p->SP;
  TValue* fp = p->FP;
  TValue* thisSlot = p->ThisSlot;
  TValue* const stackLow = p->Stack;
  int32_t steps = p->StepsLeft;
  uint32_t op = 0;

  // Values used by the shared call sequence.
  TNormalFunction* callee = nullptr;
  int32_t callArgc = 0;
  TValue* callReceiver = nullptr;
  uint32_t* returnPC = nullptr;

#define SYNC() (p->PC = pc, p->SP = sp, p->FP = fp, p->ThisSlot = thisSlot, p->StepsLeft = steps)
// Makes room for one more slot, raising "Stack Overflow." rather than
// writing below the block.
#define PUSH_SLOT()                        \
  do {                                     \
    if (sp - 1 < stackLow) StackOverflow(); \
    --sp;                                  \
  } while (0)

#if VORDA_COMPUTED_GOTO
  static void* const kDispatch[kOpcodeCount] = {
#define VORDA_OPCODE_LABEL(name, ...) &&L_##name,
      VORDA_OPCODES(VORDA_OPCODE_LABEL)
#undef VORDA_OPCODE_LABEL
  };
#define CASE(name) L_##name:
#define NEXT()                                \
  do {                                        \
    if (steps <= 0) goto slice_done;          \
    --steps;                                  \
    op = *pc;                                 \
    if (op >= kOpcodeCount) goto invalid_op;  \
    goto* kDispatch[op];                      \
  } while (0)
#else
#define CASE(name) case name:
#define NEXT() goto dispatch
#endif

  try {
#if VORDA_COMPUTED_GOTO
    NEXT();
#else
  dispatch:
    if (steps <= 0) goto slice_done;
    --steps;
    op = *pc;
    switch (op) {
#endif

    CASE(Op_Pop) {
      Release(*sp);
      ++sp;
      pc += 1;
      NEXT();
    }
    CASE(Op_Push) {
      TValue constant;
      std::memcpy(static_cast<void*>(&constant), pc + 1, sizeof(TValue));
      const uint32_t partner = PairPartner(pc + 3, steps);
      if (IsArithmeticOpcode(partner) && sp - 1 >= stackLow && FastArithmetic(partner, *sp, constant)) {
        // "x op constant": the operator that follows is applied at once,
        // without storing the constant; both steps are counted.
        --steps;
        pc += 4;
        NEXT();
      }
      if ((partner == Op_AddSubst || partner == Op_SubSubst) && constant.tag == vtInt &&
          sp - 1 >= stackLow && sp->tag == vtRef && SlotFromRef(sp->payload)->tag == vtInt) {
        // "i += constant" on an int: the reference stays on top, as after
        // the AddSubst; a Pop after it drops it as well (three steps).
        TValue& target = *SlotFromRef(sp->payload);
        AddSubstituteInt(partner, target, constant.payload);
        --steps;
        if (PairPartner(pc + 4, steps) == Op_Pop) {
          --steps;
          ++sp;
          pc += 5;
          NEXT();
        }
        pc += 4;
        NEXT();
      }
      PUSH_SLOT();
      *sp = constant;
      pc += 3;
      NEXT();
    }
    CASE(Op_PushString) {
      uint32_t area = pc[1];
      const char* text = reinterpret_cast<const char*>(pc + 2);
      SYNC();
      TfObject* string = NewString(std::string_view(text, strnlen(text, area)));
      if (p->Released) goto slice_done;  // a destructor run by NewString killed this process
      PUSH_SLOT();
      Put(*sp, vtObject, RefOfObject(string));
      ++string->refCount;
      pc += 2 + area / 4;
      NEXT();
    }
    CASE(Op_PushThis) {
      PUSH_SLOT();
      *sp = *thisSlot;
      Retain(*sp);
      pc += 1;
      NEXT();
    }
    CASE(Op_SMemberValPtr) {
      TValue v = *sp;
      if (v.tag != vtObject) {
        SYNC();
        ReportFieldOfNonObject(v, 0);
        *sp = ScratchErrorReference();
      } else {
        Put(*sp, vtRef, PointerToRef(&ObjectFromRef(v.payload)->Member(static_cast<int32_t>(pc[1]))));
        Release(v);
      }
      pc += 2;
      NEXT();
    }
    CASE(Op_DMemberValPtr) {
      TValue v = *sp;
      Symbol name = pc[1];
      if (v.tag == vtObject) {
        TfObject* object = ObjectFromRef(v.payload);
        int32_t index = object->Class()->Members().FindSymbol(name, pc[2]);
        if (index >= 0) {
          Put(*sp, vtRef, PointerToRef(&object->Member(index)));
          // The text of a String may now be changed through this reference.
          if (name == Symbols().body && object->Class() == CoreClasses().string) NoteStringTextsUnstable();
        } else {
          SYNC();
          ReportUndefinedMember(name);
          *sp = ScratchErrorReference();
          pc[2] = 0;
        }
        Release(v);
      } else {
        if (v.tag != vtError) {
          SYNC();
          ReportFieldOfNonObject(v, name);
        }
        *sp = ScratchErrorReference();
      }
      pc += 3;
      NEXT();
    }
    CASE(Op_LocalValPtr) {
      PUSH_SLOT();
      Put(*sp, vtRef, PointerToRef(fp - static_cast<int32_t>(pc[1])));
      pc += 2;
      NEXT();
    }
    CASE(Op_ArgValPtr) {
      uint32_t k = pc[1];
      PUSH_SLOT();
      if (static_cast<int32_t>(k) >= 0 && static_cast<int32_t>(k) < HeaderOfFrame(fp)->argc) {
        Put(*sp, vtRef, PointerToRef(thisSlot - (k + 1)));
      } else {
        ScratchValue() = TValue{};  // no release
        Put(*sp, vtRef, PointerToRef(&ScratchValue()));
      }
      pc += 2;
      NEXT();
    }
    CASE(Op_PushThis_SMemberValPtr) {
      PUSH_SLOT();
      if (thisSlot->tag == vtObject) {
        Put(*sp, vtRef, PointerToRef(&ObjectFromRef(thisSlot->payload)->Member(static_cast<int32_t>(pc[2]))));
      } else {
        SYNC();
        ReportFieldOfNonObject(*thisSlot, 0);
        *sp = ScratchErrorReference();
      }
      pc += 3;
      NEXT();
    }
    CASE(Op_PushThis_SMemberValPtr_Deref) {
      PUSH_SLOT();
      if (thisSlot->tag == vtObject) {
        *sp = ObjectFromRef(thisSlot->payload)->Member(static_cast<int32_t>(pc[2]));
        Retain(*sp);
      } else {
        *sp = TValue::Error(0);
        SYNC();
        ReportFieldOfNonObject(*thisSlot, 0);
      }
      pc += 4;
      NEXT();
    }
    CASE(Op_DMemberValPtr_Deref) {
      TValue v = *sp;
      Symbol name = pc[1];
      if (v.tag == vtObject) {
        TfObject* object = ObjectFromRef(v.payload);
        int32_t index = object->Class()->Members().FindSymbol(name, pc[2]);
        if (index >= 0) {
          *sp = object->Member(index);
          Retain(*sp);
          Release(v);
        } else {
          SYNC();
          ReportUndefinedMember(name);
          SetError(*sp, 0);  // releases v
          pc[2] = 0;
        }
      } else if (v.tag == vtError) {
        *sp = TValue::Error(0);
      } else {
        SYNC();
        ReportFieldOfNonObject(v, name);
        *sp = TValue::Error(0);
      }
      pc += 4;
      NEXT();
    }
    CASE(Op_LocalValPtr_Deref) {
      PUSH_SLOT();
      *sp = fp[-static_cast<int32_t>(pc[1])];
      Retain(*sp);
      pc += 3;
      NEXT();
    }
    CASE(Op_ArgValPtr_Deref) {
      uint32_t k = pc[1];
      PUSH_SLOT();
      if (static_cast<int32_t>(k) >= 0 && static_cast<int32_t>(k) < HeaderOfFrame(fp)->argc) {
        *sp = thisSlot[-static_cast<int32_t>(k + 1)];
        Retain(*sp);
      } else {
        *sp = TValue{};
      }
      pc += 3;
      NEXT();
    }
    CASE(Op_Push_Deref) {
      PUSH_SLOT();
      *sp = *SlotFromRef(pc[2]);
      Retain(*sp);
      pc += 4;
      NEXT();
    }

    // ---- calls ----
    CASE(Op_DCall) {
      callArgc = static_cast<int32_t>(pc[1]);
      callReceiver = sp + callArgc;
      TfObject* object = ObjectOf(*callReceiver);
      TFunction* method = object ? object->Class()->DynamicLookup(pc[2], pc[3]) : nullptr;
      if (method && !method->IsNative()) {
        callee = static_cast<TNormalFunction*>(method);
      } else {
        SYNC();
        callee = ResolveDynamicCall(*callReceiver, pc[2], pc[3]);
      }
      returnPC = pc + 4;
      goto enter_method;
    }
    CASE(Op_SCall) {
      callArgc = static_cast<int32_t>(pc[1]);
      callReceiver = sp + callArgc;
      TfObject* object = ObjectOf(*callReceiver);
      if (!object) {
        SYNC();
        RaiseRuntimeError(NotAnObject(*callReceiver));
      }
      TFunction* method = object->Class()->MethodAt(static_cast<int32_t>(pc[2]));
      callee = CompiledMethod(method);
      if (!callee) {
        SYNC();
        // The slot's method by its name; a slot past the class's methods
        // (only in damaged code) by its number.
        RaiseMethodNotDefined(method ? method->NameText() : "#" + std::to_string(pc[2]));
      }
      returnPC = pc + 3;
      goto enter_method;
    }
    CASE(Op_SuperCall) {
      callArgc = static_cast<int32_t>(pc[1]);
      callReceiver = sp + callArgc;
      callee = CompiledMethod(ResolveHandleAs<TFunction>(pc[2]));
      if (!callee) RaiseMethodNotDefined("super");
      returnPC = pc + 3;
      goto enter_method;
    }
    CASE(Op_Constructor) {
      callArgc = static_cast<int32_t>(pc[1]);
      callReceiver = sp + callArgc;
      TRTTI* cls = ResolveHandleAs<TRTTI>(pc[2]);
      if (!cls) InvalidInstruction(Op_Constructor);
      SYNC();
      TfObject* object;
      {
        StepCapGuard guard;
        object = NewInstance(cls);
      }
      if (p->Released) goto slice_done;  // a destructor run by NewInstance killed this process
      // The placeholder is overwritten without release; the object gets one count.
      Put(*callReceiver, vtObject, RefOfObject(object));
      ++object->refCount;
      TFunction* constructor = cls->Constructor();
      if (!constructor) {
        // Without a constructor the new object itself is the result.
        for (int32_t i = 0; i < callArgc; ++i) Release(sp[i]);
        sp = callReceiver;
        pc += 3;
        NEXT();
      }
      callee = CompiledMethod(constructor);
      if (!callee) RaiseMethodNotDefined("constructor");
      returnPC = pc + 3;
      goto enter_method;
    }

  enter_method: {
    if (!callee->Code()) {
      SYNC();
      RaiseMethodNotDefined(callee->NameText());
    }
    FrameLayout frame = BuildFrame(FrameKind::Call, stackLow, sp, callArgc, callee->GetHandle(),
                                   callee->LocalCount(), PointerToCodeRef(returnPC), PointerToRef(fp), p->Point);
    if (!frame.fp) {
      SYNC();
      StackOverflow();
    }
    fp = frame.fp;
    sp = frame.sp;
    thisSlot = callReceiver;
    pc = callee->Code()->Code();
    NEXT();
  }

    CASE(Op_NativeCall) {
      int32_t argc = static_cast<int32_t>(pc[1]);
      auto* native = ResolveHandleAs<TNativeFunction>(pc[2]);
      if (!native) InvalidInstruction(Op_NativeCall);
      TValue* receiver = sp + argc;
      sp = receiver;
      pc += 3;
      SYNC();
      native->routine(receiver, argc, 0);
      if (p->Released) goto slice_done;  // the native killed this very process
      steps = p->StepsLeft;
      for (int32_t i = 1; i <= argc; ++i) Release(receiver[-i]);
      NEXT();
    }

    // ---- arithmetic and comparison ----
// + - * / % stay inline in the common cases (see FastArithmetic); the rest
// takes the full rules.
#define ARITHMETIC_CASE(opcode)                \
  CASE(opcode) {                               \
    if (!FastArithmetic(opcode, sp[1], sp[0])) { \
      SYNC();                                  \
      Arithmetic(opcode, sp[1], sp[0]);        \
    }                                          \
    ++sp;                                      \
    pc += 1;                                   \
    NEXT();                                    \
  }
    CASE(Op_Add) {
      if (!FastArithmetic(Op_Add, sp[1], sp[0])) {
        // In `s = s + x` the Subst that follows (in this slice) overwrites
        // the variable with the result, so the variable's String may take
        // the result in place.
        const TValue* storedInto =
            PairPartner(pc + 1, steps) == Op_Subst && sp[2].tag == vtRef ? SlotFromRef(sp[2].payload) : nullptr;
        SYNC();
        Arithmetic(Op_Add, sp[1], sp[0], storedInto);
        if (p->Released) goto slice_done;  // a destructor run by NewString killed this process
      }
      ++sp;
      pc += 1;
      NEXT();
    }
    ARITHMETIC_CASE(Op_Sub)
    ARITHMETIC_CASE(Op_Mul)
    ARITHMETIC_CASE(Op_Div)
    ARITHMETIC_CASE(Op_Mod)
#undef ARITHMETIC_CASE
// Comparisons leave 1.0 or 0.0. Two ints compare directly (the sign of
// their difference is the order); anything else goes through CompareValues,
// whose result the test reads (a NaN difference counts as "less").
#define COMPARE_CASE(opcode, intOperator, holdsForDifference)   \
  CASE(opcode) {                                               \
    TValue& l = sp[1];                                         \
    TValue& r = sp[0];                                         \
    bool holds;                                                \
    if (l.tag == vtInt && r.tag == vtInt) {                    \
      holds = l.IntPayload() intOperator r.IntPayload();       \
    } else if (IsNumberTag(l.tag) && IsNumberTag(r.tag)) {     \
      /* The single-precision difference CompareValues takes. */ \
      float d = SingleOf(l) - SingleOf(r);                     \
      holds = (holdsForDifference);                            \
    } else {                                                   \
      Release(l);                                              \
      Release(r);                                              \
      float d = CompareValues(l, r);                           \
      holds = (holdsForDifference);                            \
    }                                                          \
    if (PairPartner(pc + 1, steps) == Op_JumpZero) {          \
      /* The jump that follows takes the result at once: both   \
         steps are counted, the 1.0 or 0.0 is never stored. */  \
      --steps;                                                 \
      sp += 2;                                                 \
      pc += holds ? 3 : 1 + static_cast<int32_t>(pc[2]) / 4;   \
      NEXT();                                                  \
    }                                                          \
    PutFloat(l, holds ? 1.0f : 0.0f);                          \
    ++sp;                                                      \
    pc += 1;                                                   \
    NEXT();                                                    \
  }
    COMPARE_CASE(Op_GT, >, d > 0)
    COMPARE_CASE(Op_GTE, >=, d >= 0)
    COMPARE_CASE(Op_LT, <, !(d >= 0))
    COMPARE_CASE(Op_LTE, <=, !(d > 0))
    COMPARE_CASE(Op_EQ, ==, d == 0)
    COMPARE_CASE(Op_NEQ, !=, d != 0)
#undef COMPARE_CASE
    CASE(Op_And)
    CASE(Op_Or) {
      pc += 1;
      NEXT();
    }
    CASE(Op_Is) {
      TRTTI* cls = ResolveHandleAs<TRTTI>(pc[1]);
      TfObject* object = ObjectOf(*sp);
      bool is = object && cls && object->Class()->IsSubclassOf(cls);
      SetInt(*sp, is ? 1 : 0);
      pc += 2;
      NEXT();
    }
    CASE(Op_Not) {
      SetInt(*sp, IsTrue(*sp) ? 0 : 1);
      pc += 1;
      NEXT();
    }
    CASE(Op_Neg) {
      if (sp->tag == vtInt)
        PutInt(*sp, 0u - sp->payload);
      else if (sp->tag == vtFloat)
        PutFloat(*sp, -sp->FloatPayload());
      pc += 1;
      NEXT();
    }
    CASE(Op_Subst) {
      TValue v = sp[0];
      TValue& reference = sp[1];
      if (reference.tag != vtRef) InvalidInstruction(Op_Subst);
      TValue& target = *SlotFromRef(reference.payload);
      Release(target);
      target = v;
      if (PairPartner(pc + 1, steps) == Op_Pop) {
        // An assignment statement: the Pop that follows would release the
        // copy this retains, so neither happens; both steps are counted.
        --steps;
        sp += 2;
        pc += 2;
        NEXT();
      }
      sp[1] = v;
      Retain(v);
      ++sp;
      pc += 1;
      NEXT();
    }
    CASE(Op_AddSubst)
    CASE(Op_SubSubst) {
      TValue& reference = sp[1];
      if (reference.tag != vtRef) InvalidInstruction(op);
      TValue& target = *SlotFromRef(reference.payload);
      if (target.tag == vtInt && sp[0].tag == vtInt) {
        AddSubstituteInt(op, target, sp[0].payload);
        if (PairPartner(pc + 1, steps) == Op_Pop) {
          --steps;  // the Pop that follows drops the reference: nothing to release
          sp += 2;
          pc += 2;
          NEXT();
        }
        ++sp;
        pc += 1;
        NEXT();
      }
      SYNC();
      AddSubstitute(op == Op_SubSubst, target, sp[0]);
      ++sp;
      pc += 1;
      NEXT();
    }
    CASE(Op_Deref) {
      if (sp->tag == vtRef) {
        *sp = *SlotFromRef(sp->payload);
        Retain(*sp);
      }
      pc += 1;
      NEXT();
    }

    // ---- jumps ----
    CASE(Op_Jump) {
      pc += static_cast<int32_t>(pc[1]) / 4;
      NEXT();
    }
    CASE(Op_JumpZero) {
      TValue v = *sp;
      ++sp;
      bool truth;
      if (v.tag == vtFloat) {
        truth = v.FloatPayload() != 0.0f && !std::isnan(v.FloatPayload());  // comparisons leave floats
      } else if (v.tag == vtInt) {
        truth = v.payload != 0;
      } else {
        Release(v);
        truth = IsTrue(v);
      }
      if (truth)
        pc += 2;
      else
        pc += static_cast<int32_t>(pc[1]) / 4;
      NEXT();
    }
    CASE(Op_Jump_And) {
      if (!IsTrue(*sp)) {
        pc += static_cast<int32_t>(pc[1]) / 4;
      } else {
        Release(*sp);
        ++sp;
        pc += 2;
      }
      NEXT();
    }
    CASE(Op_Jump_Or) {
      if (IsTrue(*sp)) {
        pc += static_cast<int32_t>(pc[1]) / 4;
      } else {
        Release(*sp);
        ++sp;
        pc += 2;
      }
      NEXT();
    }

    CASE(Op_Ret) {
      TValue v = *sp;  // moved, not released
      while (sp < fp) {
        ++sp;
        Release(*sp);
      }
      FrameHeader* header = HeaderOfFrame(fp);
      TValue* receiver = SlotFromRef(header->receiver);
      int32_t argc = header->argc;
      Ref caller = header->callerFP;
      uint32_t back = header->returnPC;
      Release(*receiver);
      for (int32_t i = 1; i <= argc; ++i) Release(receiver[-i]);
      sp = receiver;
      *sp = v;
      if (caller) {
        pc = const_cast<uint32_t*>(CodeRefToPointer(back));
        fp = SlotFromRef(caller);
        thisSlot = SlotFromRef(HeaderOfFrame(fp)->receiver);
        NEXT();
      }
      // The bottom frame returned: the process is done.
      fp = nullptr;
      p->FinalValue = sp;
      SYNC();
      p->Halt();
      steps = 0;
      goto slice_done;
    }

    // ---- for (x in array) ----
    CASE(Op_InitForIn) {
      TValue array = sp[0];
      TfObject* object = ObjectOf(array);
      TRTTI* arrayClass = CoreClasses().array;
      int32_t listIndex = CoreClasses().arrayListIndex;
      if (!object || !arrayClass || listIndex < 0 || !object->Class()->IsSubclassOf(arrayClass)) {
        SYNC();
        RaiseRuntimeError(Translate("\"Cannot apply \"\"for in ..\"\" to non-Array Value.\""));
      }
      PUSH_SLOT();
      PUSH_SLOT();
      sp[1] = object->Member(listIndex);  // 8-byte copy, no retain
      PutInt(sp[0], 0);
      pc += 1;
      NEXT();
    }
    CASE(Op_DoForIn) {
      int32_t i = ToInt(sp[0]);
      TList* list = sp[1].tag == vtNative ? ResolveHandleAs<TList>(sp[1].payload) : nullptr;
      if (list && i >= 0 && i < list->Count()) {
        if (sp[3].tag != vtRef) InvalidInstruction(Op_DoForIn);
        Assign(*SlotFromRef(sp[3].payload), &list->Box(i));
        PutInt(sp[0], static_cast<uint32_t>(i + 1));
        pc += 2;
      } else {
        pc += static_cast<int32_t>(pc[1]) / 4;
      }
      NEXT();
    }
    CASE(Op_ClearForIn) {
      Release(sp[2]);
      Release(sp[3]);
      sp += 4;
      pc += 1;
      NEXT();
    }

    CASE(Op_Point) {
      p->Point[0] = pc[1];
      p->Point[1] = pc[2];
      p->Point[2] = pc[3];
      pc += 4;
      NEXT();
    }
    CASE(Op_Halt) {
      SYNC();
      p->Halt();
      steps = 0;
      goto slice_done;
    }

#if !VORDA_COMPUTED_GOTO
      default:
        goto invalid_op;
    }
#endif

  invalid_op:
    // An opcode outside the set: count the step and end the process.
    SYNC();
    InvalidInstruction(op);

  slice_done:
    SYNC();
  } catch (...) {
    SYNC();
    throw;
  }
#undef CASE
#undef NEXT
#undef PUSH_SLOT
#undef SYNC
}

}  // namespace

TProcess* CurrentProcess() { return Runtime().current; }
bool CurrentProcessReleased() {
  TProcess* current = Runtime().current;
  return current && current->Released;
}
uint64_t RunTimeErrorCount() { return Runtime().runTimeErrors; }
int32_t& StepCap() { return Runtime().stepCap; }
bool& Preempted() { return Runtime().preempted; }

void ReportNonFatal(const std::string& message) {
  RuntimeContext& runtime = Runtime();
  if (message == runtime.lastReported) return;
  runtime.lastReported = message;
  tools::TTraceList trace;
  if (runtime.current) trace = runtime.current->Trace();
  tools::ReportError(message, &trace, false);
}

void ClearLastReportedMessage() { Runtime().lastReported.clear(); }

void SetDebuggerStop(std::function<bool()> stop) { Runtime().debuggerStop = std::move(stop); }
void SetErrorStop(std::function<void(const std::string&)> stop) { Runtime().errorStop = std::move(stop); }

// Ends a process with a run-time error: the report with its trace, then
// Kill. Runs in a memory grace, as the error may be "Out of memory".
void EndWithError(TProcess* process, const std::string& message) {
  MemoryGrace grace;
  RuntimeContext& runtime = Runtime();
  ++runtime.runTimeErrors;
  // The process is still as the error left it: the debugger may show it.
  if (runtime.errorStop && runtime.current == process) runtime.errorStop(message);
  tools::TTraceList trace = process->Trace();
  tools::ReportError(message, &trace, false);
  process->ResultCode = 2;
  process->Kill();
}

void HaltAllProcesses() {
  RuntimeContext& runtime = Runtime();
  runtime.haltRequested = true;
  if (runtime.current) runtime.current->Suspend();
}

bool AllProcessesHalted() { return Runtime().haltRequested; }

void Run(TProcess* process, int32_t steps) {
  if (steps <= 0) steps = kDefaultSliceSteps;
  if (!process || !process->FP || process->Halted || process->runningDepth > 0) return;
  RuntimeContext& runtime = Runtime();
  if (runtime.haltRequested) return;
  if (runtime.nestedRuns >= kMaxNestedRuns) {
    // Every nested run takes the host's own stack: the process that would
    // go one level too deep ends instead.
    EndWithError(process, Translate("Stack Overflow."));
    return;
  }
  TProcess* saved = runtime.current;
  runtime.current = process;
  process->YieldRequested = 0;
  ++process->runningDepth;
  ++runtime.nestedRuns;
  try {
    // The first slice always runs (steps > 0, and the flags were just
    // checked or cleared): testing them again here would read the flag
    // just written, a stall on every run of a short process.
    do {
      process->StepsLeft = std::min(steps, runtime.stepCap);
      process->SliceSteps = process->StepsLeft;
      Execute(process);
      if (runtime.stepCap < kDefaultSliceSteps) runtime.stepCap -= process->SliceSteps;
      steps -= process->SliceSteps;
      if (runtime.stepCap <= 0) {
        bool keepBudget = false;
        if (runtime.debuggerStop)
          keepBudget = runtime.debuggerStop();
        else
          runtime.stepCap = kDefaultSliceSteps, runtime.breakRequested = false;  // nobody to stop for: go on
        if (!keepBudget && runtime.stepCap < kDefaultSliceSteps) steps = runtime.stepCap;
      }
    } while (steps > 0 && !process->YieldRequested && !process->Halted && !runtime.haltRequested);
    if (steps <= 0) runtime.preempted = true;
  } catch (const ERuntimeError& error) {
    EndWithError(process, error.what());
  } catch (const std::bad_alloc&) {
    EndWithError(process, Translate("Out of memory"));
  } catch (const std::exception& error) {
    EndWithError(process, error.what());  // a fault of ours in a native: it still ends only this process
  }
  --runtime.nestedRuns;
  --process->runningDepth;
  runtime.current = saved;
  // The process that ran this one (through a native) stops too.
  if (runtime.haltRequested && saved) saved->Suspend();
  if (process->freeRequested && process->runningDepth == 0) TProcess::Free(process);
}

}  // namespace vorda
