// Processes: slices and budgets, suspension, halting, calls and returns,
// run-time errors and non-fatal reports.
#include <gtest/gtest.h>

#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

int g_nativeCalls = 0;
void CountCall(TValue*, int32_t, int32_t) { ++g_nativeCalls; }
void SuspendCurrent(TValue*, int32_t, int32_t) { CurrentProcess()->Suspend(); }

class ProcessTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_nativeCalls = 0;
    worker = classes.Make("Worker", {"n"}, object);
    count = classes.AddNative(worker, "count", &CountCall);
    suspend = classes.AddNative(worker, "suspendMe", &SuspendCurrent);
  }
  // Body: forever { count(); }  (4 instructions per turn: PushThis, NativeCall, Pop, Jump)
  TProcess* StartCountingLoop() {
    Assembler code;
    code.Op(Op_PushThis).Op(Op_NativeCall, {0, count->GetHandle()}).Op(Op_Pop).Op(Op_Jump, {static_cast<uint32_t>(-20)});
    code.Op(Op_Halt);
    classes.SetBody(worker, code);
    return Start(NewObjectValue(worker));
  }
  TRTTI* worker = nullptr;
  TNativeFunction* count = nullptr;
  TNativeFunction* suspend = nullptr;
};

TEST_F(ProcessTest, BudgetCountsEveryInstructionAndPreemptionResumesInPlace) {
  TProcess* p = StartCountingLoop();
  vorda::Run(p, 10);  // PushThis, NativeCall, Pop, Jump, PushThis, NativeCall, Pop, Jump, PushThis, NativeCall
  EXPECT_EQ(g_nativeCalls, 3);
  EXPECT_EQ(p->SliceSteps, 10);
  EXPECT_TRUE(Preempted());
  vorda::Run(p, 2);  // Pop, Jump: no call
  EXPECT_EQ(g_nativeCalls, 3);
  vorda::Run(p, 2);  // PushThis, NativeCall
  EXPECT_EQ(g_nativeCalls, 4);
  EXPECT_FALSE(p->Halted);
}

// Instructions that complete together with the one after them (a constant
// and the operator using it, a comparison and its conditional jump, an
// assignment or increment and its Pop) must
// still stop wherever the budget runs out, whatever the slice sizes.
TEST_F(ProcessTest, EverySliceBoundaryFallsBetweenTheSameInstructions) {
  // n = 0; while (n * 2 < 8) { count(); n += 1; } halt
  Assembler code;
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).PushInt(0).Op(Op_Subst).Op(Op_Pop);
  int32_t top = code.Here();
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref).PushInt(2).Op(Op_Mul).PushInt(8).Op(Op_LT);
  int32_t exitJump = code.Here();
  code.Op(Op_JumpZero, {0});
  code.Op(Op_PushThis).Op(Op_NativeCall, {0, count->GetHandle()}).Op(Op_Pop);
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).PushInt(1).Op(Op_AddSubst).Op(Op_Pop);
  code.Op(Op_Jump, {static_cast<uint32_t>(top - code.Here())});
  code.Words()[exitJump / 4 + 1] = static_cast<uint32_t>(code.Here() - exitJump);
  code.Op(Op_Halt);
  classes.SetBody(worker, code);

  // One step at a time: where the native calls fall, and the total.
  TProcess* single = Start(NewObjectValue(worker));
  std::vector<int> callsAfterStep;
  while (!single->Halted) {
    vorda::Run(single, 1);
    ASSERT_LE(single->SliceSteps, 1);
    callsAfterStep.push_back(g_nativeCalls);
  }
  const int total = static_cast<int>(callsAfterStep.size());
  ASSERT_EQ(g_nativeCalls, 4);
  ASSERT_EQ(total, 5 + 4 * 17 + 8 + 1);  // set-up, 4 turns, the last test, Halt

  // Any other budget stops after exactly that many instructions.
  for (int budget = 2; budget <= total; ++budget) {
    g_nativeCalls = 0;
    TProcess* p = Start(NewObjectValue(worker));
    int used = 0;
    while (!p->Halted) {
      vorda::Run(p, budget);
      used += p->SliceSteps;
      if (!p->Halted) {
        ASSERT_EQ(p->SliceSteps, budget);
        ASSERT_EQ(g_nativeCalls, callsAfterStep[used - 1]) << "budget " << budget << " after " << used;
      }
    }
    EXPECT_EQ(used, total) << "budget " << budget;
    EXPECT_EQ(g_nativeCalls, 4);
    EXPECT_EQ(ObjectOf(*p->ThisSlot)->Member(0).IntPayload(), 4);
  }
}

// `n = n + "b"` may grow n's String where it stands only because the
// assignment right after overwrites n: a slice that ends between the two
// must leave n holding "a".
TEST_F(ProcessTest, ASliceEndingBeforeTheAssignmentLeavesTheVariableAsItWas) {
  Assembler code;
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).PushString("a").Op(Op_Subst).Op(Op_Pop);
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0});
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref).PushString("b").Op(Op_Add);
  code.Op(Op_Subst).Op(Op_Pop).Op(Op_Halt);
  classes.SetBody(worker, code);

  TValue self = NewObjectValue(worker);
  TProcess* p = Start(self);
  vorda::Run(p, 12);  // the set-up (5) and the right-hand side up to the Add (7)
  ASSERT_EQ(p->SliceSteps, 12);
  TValue& n = ObjectOf(*p->ThisSlot)->Member(0);
  EXPECT_EQ(*StringObjectText(n), "a");
  vorda::Run(p, 10);
  EXPECT_TRUE(p->Halted);
  EXPECT_EQ(*StringObjectText(n), "ab");
}

TEST_F(ProcessTest, StepsZeroMeansTheDefaultBudget) {
  TProcess* p = StartCountingLoop();
  vorda::Run(p, 0);
  EXPECT_EQ(p->SliceSteps, kDefaultSliceSteps);
  EXPECT_EQ(g_nativeCalls, kDefaultSliceSteps / 4);  // 123456 = 4 x 30864
  EXPECT_TRUE(Preempted());
}

TEST_F(ProcessTest, StepCapStopsForTheDebuggerAndCountsDown) {
  TProcess* p = StartCountingLoop();
  std::vector<int> callsAtStops;
  SetDebuggerStop([&] {
    callsAtStops.push_back(g_nativeCalls);
    // First stop: the user steps three instructions; second: lets it run.
    StepCap() = callsAtStops.size() == 1 ? 3 : kDefaultSliceSteps;
    return false;
  });
  StepCap() = 6;
  vorda::Run(p, 100);
  // 6 steps (two calls), stop; 3 steps (Pop, Jump, PushThis), stop; the
  // stepping slice then ends.
  EXPECT_EQ(callsAtStops, (std::vector<int>{2, 2}));
  vorda::Run(p, 1);  // NativeCall
  EXPECT_EQ(g_nativeCalls, 3);
  SetDebuggerStop(nullptr);
}

TEST_F(ProcessTest, WithoutADebuggerAnExhaustedCapIsLifted) {
  TProcess* p = StartCountingLoop();
  StepCap() = 4;
  vorda::Run(p, 40);
  EXPECT_EQ(StepCap(), kDefaultSliceSteps);
  EXPECT_EQ(g_nativeCalls, 10);  // all 40 steps ran
}

TEST_F(ProcessTest, ErrorTextsAreTranslated) {
  tools::LoadMessageTableFromText("Stack Overflow.=Pila llena.\n");
  Assembler code;
  code.PushInt(1).Op(Op_Jump, {static_cast<uint32_t>(-12)}).Op(Op_Halt);
  classes.SetBody(worker, code);
  vorda::Run(Start(NewObjectValue(worker)), 0);
  tools::LoadMessageTableFromText("");
  EXPECT_EQ(reported, std::vector<std::string>{"Pila llena."});
}

TEST_F(ProcessTest, SuspendEndsTheSliceAfterThatInstruction) {
  Assembler code;
  code.PushInt(1).Op(Op_Pop);                                          // 2 steps
  code.Op(Op_PushThis).Op(Op_NativeCall, {0, suspend->GetHandle()});   // 2 steps, suspends
  code.Op(Op_Pop).PushInt(7).Op(Op_Halt);
  classes.SetBody(worker, code);
  TProcess* p = Start(NewObjectValue(worker));
  Preempted() = false;
  vorda::Run(p, 100);
  EXPECT_EQ(p->SliceSteps, 4);
  EXPECT_FALSE(p->Halted);
  EXPECT_FALSE(Preempted());
  vorda::Run(p, 100);  // continues with the Pop after the call
  EXPECT_TRUE(p->Halted);
  EXPECT_EQ(ToText(*p->SP), "7");
  EXPECT_EQ(p->SliceSteps, 3);  // Pop, Push, Halt
}

TEST_F(ProcessTest, MethodWithoutReturnAnswersItsReceiverAndMissingArgumentsReadNull) {
  Assembler body;
  body.Op(Op_ArgValPtr_Deref, {2, Op_Deref}).Op(Op_Pop).MethodEnd();
  classes.AddMethod(worker, "noReturn", body, {"a", "b", "c"});
  Assembler third;
  third.Op(Op_ArgValPtr_Deref, {2, Op_Deref}).Op(Op_Ret).Op(Op_Halt);
  classes.AddMethod(worker, "third", third, {"a", "b", "c"});

  TValue self = NewObjectValue(worker);
  TProcess* p = Start(self, {TValue::Int(1), TValue::Int(2)}, "noReturn");
  vorda::Run(p, 0);
  ASSERT_NE(p->FinalValue, nullptr);
  EXPECT_EQ(p->FinalValue->payload, self.payload);
  EXPECT_EQ(p->FinalValue->tag, vtObject);

  TProcess* q = Start(self, {TValue::Int(1), TValue::Int(2)}, "third");
  vorda::Run(q, 0);
  EXPECT_EQ(q->FinalValue->tag, vtNull);
}

TEST_F(ProcessTest, CallsPassArgumentsAndReleaseTheFrame) {
  // add(a, b) { var t; t = a + b; return t; }
  Assembler add;
  add.Op(Op_LocalValPtr, {0}).Op(Op_ArgValPtr_Deref, {0, Op_Deref}).Op(Op_ArgValPtr_Deref, {1, Op_Deref});
  add.Op(Op_Add).Op(Op_Subst).Op(Op_Pop).Op(Op_LocalValPtr_Deref, {0, Op_Deref}).Op(Op_Ret).Op(Op_Halt);
  TNormalFunction* addMethod = classes.AddMethod(worker, "add", add, {"a", "b"}, {"t"});
  int32_t slot = worker->MethodSlotOf(addMethod);

  // Body: this.add("x", 5) by slot, then this.add(2, 3) by name; answers the sum of both texts.
  Assembler body;
  body.Op(Op_PushThis).PushString("x").PushInt(5).Op(Op_SCall, {2, static_cast<uint32_t>(slot)});
  body.Op(Op_PushThis).PushInt(2).PushInt(3).Op(Op_DCall, {2, Intern("add"), 0});
  body.Op(Op_Add).Op(Op_Halt);
  classes.SetBody(worker, body);
  TValue self = NewObjectValue(worker);
  TProcess* p = Start(self);
  vorda::Run(p, 0);
  EXPECT_EQ(ToText(*p->SP), "x55");
  // The receiver is held by the process's bottom frame only.
  EXPECT_EQ(ObjectOf(self)->refCount, 1);
  EXPECT_TRUE(reported.empty());
}

TEST_F(ProcessTest, DeepRecursionEndsInStackOverflowWithoutTouchingOtherMemory) {
  // forever() { this.forever(); }
  uint32_t slot = static_cast<uint32_t>(worker->Methods().size());  // where "forever" will go
  Assembler forever;
  forever.Op(Op_PushThis).Op(Op_SCall, {0, slot}).Op(Op_Pop).MethodEnd();
  classes.AddMethod(worker, "forever", forever);
  ASSERT_EQ(worker->MethodSlot(Intern("forever")), static_cast<int32_t>(slot));
  TValue self = NewObjectValue(worker);
  TProcess* p = Start(self, {}, "forever");
  EXPECT_EQ(p->StackSize, 1024);
  vorda::Run(p, 0);
  EXPECT_EQ(p->ResultCode, 2);
  EXPECT_TRUE(p->Released);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Stack Overflow.");
  // Every frame's receiver count was given back when the process was killed.
  EXPECT_EQ(ObjectOf(self)->refCount, 0);
}

TEST_F(ProcessTest, PushingPastTheBlockIsAStackOverflow) {
  // The class body pushes forever; no call, so only the per-push check stops it.
  Assembler code;
  code.PushInt(1).Op(Op_Jump, {static_cast<uint32_t>(-12)}).Op(Op_Halt);
  classes.SetBody(worker, code);
  TProcess* p = Start(NewObjectValue(worker));
  vorda::Run(p, 0);
  EXPECT_EQ(p->ResultCode, 2);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Stack Overflow.");
}

TEST_F(ProcessTest, FirstFrameLargerThanTheStackIsRefused) {
  SetDefaultStackSize(64);
  std::vector<TValue> args(8, TValue::Int(1));
  EXPECT_THROW(TProcess::Create(NewObjectValue(worker), args, ""), ERuntimeError);
  SetDefaultStackSize(1024);
}

TEST_F(ProcessTest, ErrorHookRunsForUndefinedMethodsAndIsReportedOnce) {
  // _errorHook(x) { this.n = x; }
  Assembler hook;
  hook.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_ArgValPtr_Deref, {0, Op_Deref}).Op(Op_Subst).Op(Op_Pop);
  hook.MethodEnd();
  classes.AddMethod(worker, "_errorHook", hook, {"x"});
  Assembler body;
  for (int value : {11, 22}) {
    body.Op(Op_PushThis).PushInt(value).Op(Op_DCall, {1, Intern("fly"), 0}).Op(Op_Pop);
  }
  body.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref).Op(Op_Halt);
  classes.SetBody(worker, body);
  TProcess* p = Start(NewObjectValue(worker));
  vorda::Run(p, 0);
  EXPECT_EQ(ToText(*p->SP), "22");
  EXPECT_EQ(p->ResultCode, 0);
  EXPECT_EQ(reported, std::vector<std::string>{"Methodfly is not defined."});
}

TEST_F(ProcessTest, UndefinedMethodWithoutHookEndsTheProcess) {
  Assembler body;
  body.Op(Op_PushThis).Op(Op_DCall, {0, Intern("jump"), 0}).Op(Op_Halt);
  classes.SetBody(worker, body);
  TProcess* p = Start(NewObjectValue(worker));
  vorda::Run(p, 0);
  EXPECT_EQ(p->ResultCode, 2);
  // Shown once: as the error that ended the process, not also as a warning before it.
  EXPECT_EQ(reported, (std::vector<std::string>{"Methodjump is not defined."}));
}

// A call by slot that finds no compiled method there (a native, or a slot
// past the class's methods in damaged code) names the method, not the slot.
TEST_F(ProcessTest, CallBySlotOfNoCompiledMethodNamesTheMethod) {
  struct Case {
    uint32_t slot;
    const char* message;
  };
  const uint32_t nativeSlot = static_cast<uint32_t>(worker->MethodSlotOf(count));
  for (const Case& c : {Case{nativeSlot, "Methodcount is not defined."}, Case{9999, "Method#9999 is not defined."}}) {
    reported.clear();
    Assembler body;
    body.Op(Op_PushThis).Op(Op_SCall, {0, c.slot}).Op(Op_Halt);
    classes.SetBody(worker, body);
    TProcess* p = Start(NewObjectValue(worker));
    vorda::Run(p, 0);
    EXPECT_EQ(p->ResultCode, 2);
    EXPECT_EQ(reported, std::vector<std::string>{c.message});
    EXPECT_EQ(g_nativeCalls, 0);
  }
}

TEST_F(ProcessTest, CallOnNullIsReportedAndGoesToTheRootErrorHook) {
  Assembler hook;
  hook.PushInt(99).Op(Op_Ret).Op(Op_Halt);
  classes.AddMethod(object, "_errorHook", hook);
  Assembler body;
  body.Push(TValue{}).Op(Op_DCall, {0, Intern("go"), 0}).Op(Op_Halt);
  classes.SetBody(worker, body);
  TProcess* p = Start(NewObjectValue(worker));
  vorda::Run(p, 0);
  EXPECT_EQ(ToText(*p->SP), "99");
  EXPECT_EQ(reported, std::vector<std::string>{"null is not Object. Methodgo cannot be called."});
}

TEST_F(ProcessTest, MemberReadsOfNonObjectsAreReportedAndGoOn) {
  Assembler body;
  body.Push(TValue::Unassigned(Intern("foe"))).Op(Op_DMemberValPtr, {Intern("hp"), 0}).Op(Op_Deref).Op(Op_Pop);
  body.Op(Op_PushThis).Op(Op_DMemberValPtr, {Intern("nothing"), 0}).Op(Op_Deref).Op(Op_Halt);
  classes.SetBody(worker, body);
  TProcess* p = Start(NewObjectValue(worker));
  vorda::Run(p, 0);
  EXPECT_EQ(p->ResultCode, 0);
  EXPECT_EQ(ToText(*p->SP), "Error #0");
  EXPECT_EQ(reported, (std::vector<std::string>{"Variablefoe is not initialized. Fieldhp cannot be read.",
                                                "Variablenothing is not defined."}));
}

TEST_F(ProcessTest, RunTimeErrorEndsOnlyItsOwnProcess) {
  Assembler failing;
  failing.PushInt(1).PushInt(0).Op(Op_Div).Op(Op_Halt);
  TRTTI* broken = classes.Make("Broken", {}, object);
  classes.SetBody(broken, failing);
  TProcess* bad = Start(NewObjectValue(broken));
  TProcess* good = StartCountingLoop();

  vorda::Run(bad, 0);
  vorda::Run(good, 8);
  EXPECT_EQ(bad->ResultCode, 2);
  EXPECT_TRUE(bad->Released);
  EXPECT_EQ(good->ResultCode, 0);
  EXPECT_EQ(g_nativeCalls, 2);
  vorda::Run(bad, 0);  // a dead process does nothing
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ProcessTest, ErrorInANestedSliceLeavesTheOuterSliceRunning) {
  static TProcess* inner = nullptr;
  Assembler failing;
  failing.PushInt(1).PushInt(0).Op(Op_Mod).Op(Op_Halt);
  TRTTI* broken = classes.Make("Broken", {}, object);
  classes.SetBody(broken, failing);
  inner = Start(NewObjectValue(broken));
  classes.AddNative(worker, "runInner", [](TValue*, int32_t, int32_t) { vorda::Run(inner, 0); });
  Assembler body;
  body.Op(Op_PushThis).Op(Op_NativeCall, {0, worker->Methods().back()->GetHandle()}).Op(Op_Pop);
  body.PushInt(5).Op(Op_Halt);
  classes.SetBody(worker, body);
  TProcess* outer = Start(NewObjectValue(worker));
  vorda::Run(outer, 0);
  EXPECT_EQ(inner->ResultCode, 2);
  EXPECT_EQ(outer->ResultCode, 0);
  EXPECT_EQ(ToText(*outer->SP), "5");
  EXPECT_EQ(CurrentProcess(), nullptr);
}

TEST_F(ProcessTest, CreateWithUnknownMethodRaises) {
  try {
    TProcess::Create(NewObjectValue(worker), {}, "nosuch");
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Methodnosuch is undefined.");
  }
}

TEST_F(ProcessTest, TraceListsSourcePositionsOfFramesWithPositions) {
  worker->sourcePath = "/games/Worker.vorda";
  // inner() divides by zero; its code belongs to the statement at offset 40.
  Assembler inner;
  inner.PushInt(1).PushInt(0).Op(Op_Div).MethodEnd();
  TNormalFunction* innerMethod = classes.AddMethod(worker, "inner", inner);
  innerMethod->Code()->Symbols().positions.push_back({"40", 0});
  Assembler outer;
  outer.Op(Op_PushThis).Op(Op_DCall, {0, Intern("inner"), 0}).MethodEnd();
  TNormalFunction* outerMethod = classes.AddMethod(worker, "outer", outer);
  outerMethod->Code()->Symbols().positions.push_back({"12", 0});

  TProcess* p = Start(NewObjectValue(worker), {}, "outer");
  vorda::Run(p, 0);
  ASSERT_EQ(p->ResultCode, 2);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Division by zero\n  at /games/Worker.vorda@40\n  at /games/Worker.vorda@12");

  // Without recorded positions the trace is empty.
  TProcess* q = Start(NewObjectValue(worker));
  EXPECT_EQ(q->Trace().Count(), 0u);
}

TEST_F(ProcessTest, DumpStackShowsFramesArgumentsAndReceiver) {
  Assembler method;
  method.PushInt(5).Op(Op_PushThis).Op(Op_NativeCall, {0, suspend->GetHandle()}).Op(Op_Pop).MethodEnd();
  classes.AddMethod(worker, "pause", method, {"a"}, {"t"});
  TProcess* p = Start(NewObjectValue(worker), {TValue::Int(8)}, "pause");
  vorda::Run(p, 0);
  std::vector<std::string> lines;
  p->DumpStack(lines);
  std::string self = ToText(*p->ThisSlot);
  EXPECT_EQ(lines, (std::vector<std::string>{"stacks", self, "5", "null", "args/this 1", "8", self, "-----------", self}));
}

}  // namespace
}  // namespace vorda
