// Process natives on hand-assembled processes, called as compiled code calls them.
#include <gtest/gtest.h>

#include "runtime/native_call_fixture.h"
#include "runtime/natives/core_natives.h"

namespace vorda {
namespace {

using test::Assembler;
using test::NativeCallTest;

// The fixture gives Worker one member, count, and two methods that call the suspend natives. Hold
// keeps self alive, so its reference count starts at 1.
class ProcessNativesTest : public NativeCallTest {
 protected:
  void SetUp() override {
    NativeCallTest::SetUp();
    worker = classes.Make("Worker", {"count"}, object);
    TNativeFunction* suspend = classes.AddNative(worker, "suspend", FindNative(ObjectNatives(), "suspend"));
    // step() { count = 1; suspend(); count = 2; return 7; }
    Assembler step;
    step.Op(Op_PushThis_SMemberValPtr, {0, 0}).PushInt(1).Op(Op_Subst).Op(Op_Pop);
    // suspend() ends the current slice; the next native_exec resumes at Op_Pop and assigns 2.
    step.Op(Op_PushThis).Op(Op_NativeCall, {0, suspend->GetHandle()}).Op(Op_Pop);
    step.Op(Op_PushThis_SMemberValPtr, {0, 0}).PushInt(2).Op(Op_Subst).Op(Op_Pop);
    step.PushInt(7).Op(Op_Ret).Op(Op_Halt);
    classes.AddMethod(worker, "step", step);
    // pause() { native_suspend(currentProcess()); count = 3; }
    TNativeFunction* current = classes.AddNative(worker, "currentProcess", FindNative(ObjectNatives(), "currentProcess"));
    TNativeFunction* suspendProcess = classes.AddNative(worker, "native_suspend", FindNative(ProcessNatives(), "native_suspend"));
    Assembler pause;
    // this is pushed twice: once as the receiver of native_suspend and once as the receiver of
    // currentProcess. The process returned by currentProcess becomes native_suspend's only
    // argument.
    pause.Op(Op_PushThis).Op(Op_PushThis).Op(Op_NativeCall, {0, current->GetHandle()});
    pause.Op(Op_NativeCall, {1, suspendProcess->GetHandle()}).Op(Op_Pop);
    pause.Op(Op_PushThis_SMemberValPtr, {0, 0}).PushInt(3).Op(Op_Subst).Op(Op_Pop).MethodEnd();
    classes.AddMethod(worker, "pause", pause);
    self = NewObjectValue(worker);
    Hold(ObjectOf(self));
  }
  // The process natives are called with a null receiver.
  TValue Do(const char* name, std::vector<TValue> args) { return Call(ProcessNatives(), name, TValue{}, args); }
  // An unassigned member shows as "Variablecount".
  std::string Count() { return ToText(ObjectOf(self)->Member(0)); }

  TRTTI* worker = nullptr;
  TValue self;
};

TEST_F(ProcessNativesTest, ExecRunsOneSliceUntilTheProcessSuspendsOrEnds) {
  // native_init answers a handle to a new process; native_halted answers the Float 0 or 1. Each
  // native_exec runs until the process suspends or ends. After the second run, FinalValue holds 7,
  // the value step returns. After native_free, the handle no longer resolves, and native_halted on
  // it answers its receiver, 3.
  TValue process = Do("native_init", {self, Str("step")});
  ASSERT_EQ(process.tag, vtNative);
  EXPECT_EQ(ToText(process), "TProcess");
  TValue halted = Do("native_halted", {process});
  EXPECT_EQ(halted.tag, vtFloat);
  EXPECT_EQ(ToText(halted), "0");
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(ToText(Do("native_halted", {process})), "0");
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "2");
  EXPECT_EQ(ToText(Do("native_halted", {process})), "1");
  EXPECT_EQ(ToText(*ResolveHandleAs<TProcess>(process.payload)->FinalValue), "7");
  Do("native_free", {process});
  EXPECT_EQ(ResolveHandle(process.payload), nullptr);
  EXPECT_EQ(ToText(Call(ProcessNatives(), "native_halted", TValue::Int(3), {process})), "3");  // gone: does nothing
}

TEST_F(ProcessNativesTest, SuspendEndsTheSliceOfTheProcessItNames) {
  // The suspend is applied to the process that the native names, so the slice ends before count =
  // 3 runs, and count is assigned only by the second native_exec.
  TValue process = Do("native_init", {self, Str("pause")});
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "Variablecount");  // still unassigned: the slice ended at the suspend
  EXPECT_EQ(ToText(Do("native_halted", {process})), "0");
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(ToText(Do("native_halted", {process})), "1");
  Do("native_free", {process});
}

TEST_F(ProcessNativesTest, KillReleasesTheStack) {
  TValue process = Do("native_init", {self, Str("step")});
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "1");
  // native_kill releases the stack, leaving only the hold. A killed process counts as halted, and
  // running it again does nothing.
  EXPECT_EQ(ObjectOf(self)->refCount, 3);  // the hold, the receiver slot, the copy pushed for suspend()
  Do("native_kill", {process});
  EXPECT_EQ(ToText(Do("native_halted", {process})), "1");
  EXPECT_EQ(ObjectOf(self)->refCount, 1);
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "1");
  Do("native_free", {process});
}

TEST_F(ProcessNativesTest, WithoutAMethodNameTheClassBodyRuns) {
  Assembler body;
  body.Op(Op_PushThis_SMemberValPtr, {0, 0}).PushInt(5).Op(Op_Subst).Op(Op_Pop).Push(TValue::Float(0)).Op(Op_Halt);
  classes.SetBody(worker, body);
  // With no method name, the class body runs.
  TValue process = Do("native_init", {self});
  Do("native_exec", {process});
  EXPECT_EQ(Count(), "5");
  Do("native_free", {process});
}

TEST_F(ProcessNativesTest, InitOfANonObjectAnswersNullAndAnUnknownMethodRaises) {
  // An Int, a null and a handle that is not an object all answer null without reporting anything.
  // A method name the class lacks answers an error and reports once.
  for (TValue target : {TValue::Int(65), TValue{}, TValue::Native(worker->GetHandle())})
    EXPECT_EQ(Do("native_init", {target, Str("step")}).tag, vtNull) << ToText(target);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(Do("native_init", {self, Str("missing")}).tag, vtError);
  EXPECT_EQ(reported, std::vector<std::string>{"Methodmissing is undefined."});
}

}  // namespace
}  // namespace vorda
