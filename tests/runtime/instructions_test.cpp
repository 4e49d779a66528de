// The instructions: arithmetic and comparison rules, assignment operators,
// the fusion pass and the listing texts.
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/bytecode/code_fusion.h"
#include "runtime/element_list.h"
#include "runtime/bytecode/listing.h"
#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

// The method that answers its argument plus 1, as fused code.
std::vector<uint32_t> ArgPlusOne() { return {12, 0, 38, 1, 1, 1, 19, 43, 3, 43, 48}; }

// The fused words of ArgPlusOne become method "inc" of a new class, called with 41; the process
// must halt with Int 42 as its final value and result code 0.
TEST_F(RuntimeTest, WorkedExampleAnswersArgumentPlusOne) {
  TRTTI* cls = classes.Make("Counter", {}, object);
  Assembler code;
  code.Words() = ArgPlusOne();
  classes.AddMethod(cls, "inc", code, {"n"});
  TProcess* p = Start(NewObjectValue(cls), {TValue::Int(41)}, "inc");
  vorda::Run(p, 0);
  ASSERT_TRUE(p->Halted);
  ASSERT_NE(p->FinalValue, nullptr);
  EXPECT_EQ(p->FinalValue->tag, vtInt);
  EXPECT_EQ(p->FinalValue->IntPayload(), 42);
  EXPECT_EQ(p->FinalValue, p->StackEnd() - 1);  // the receiver slot
  EXPECT_EQ(p->ResultCode, 0);
}

// Each line is prefixed with the instruction's byte offset as eight hex digits, four bytes per
// word: the first two instructions take three words each, so Add starts at 0x18, which is 24.
TEST(Listing, WorkedExampleHasSixLines) {
  auto code = ArgPlusOne();
  CodeListing listing = ListCode(code);
  EXPECT_EQ(listing.lines, (std::vector<std::string>{"00000000:ArgValPtr_Deref 0", "0000000C:Push 1", "00000018:Add",
                                                     "0000001C:Ret", "00000020:PushThis", "00000024:Ret"}));
  EXPECT_TRUE(listing.error.empty());
}

// One instruction of each operand shape is assembled, then the opcode 77, then Halt; the listing
// prints a string, a jump offset, interned names and a dereferenced value, and stops at 77 with
// seven lines.
TEST(Listing, TextsOfOperandInstructions) {
  Assembler code;
  code.PushString("hi").Op(Op_Jump, {8}).Op(Op_DoForIn, {-16u}).Op(Op_DMemberValPtr, {Intern("speed"), 0})
      .Op(Op_DCall, {2, Intern("move"), 0}).Op(Op_Point, {0, 17, 0}).Op(Op_Push_Deref, {vtRef, PointerToRef(&ScratchValue()), 38})
      .Op(77).Op(Op_Halt);
  // The value is set after Push_Deref took a ref to the scratch slot but before the listing, so
  // the listing reads the slot's current value, 6.
  ScratchValue() = TValue::Int(6);
  CodeListing listing = ListCode(code.Words());
  ASSERT_EQ(listing.lines.size(), 7u);
  EXPECT_EQ(listing.lines[0], "00000000:PushString hi");
  // Jump operands print with no space, and DoForIn's -16u, stored as a wrapped uint32, prints as
  // signed -16.
  EXPECT_EQ(listing.lines[1], "0000000C:Jump8");
  EXPECT_EQ(listing.lines[2], "00000014:DoForin-16");
  EXPECT_EQ(listing.lines[3], "0000001C:DMemberValPtr speed");
  EXPECT_EQ(listing.lines[4], "00000028:DCall 2,move");
  EXPECT_EQ(listing.lines[5], "00000038:Point /17");
  EXPECT_EQ(listing.lines[6], "00000048:Push_Deref [6]");
  // An opcode outside the set stops the listing; the lines so far remain.
  EXPECT_EQ(listing.error, tools::Native("異常な命令が入っています"));
}

// FuseInstructions rewrites only the first opcode of each fusable run and keeps the word count, so
// every instruction stays at its index; code[15] is still where LocalValPtr began.
TEST(Fusion, FusesAdjacentPairsInPlace) {
  std::vector<uint32_t> code = {
      Op_Push, 4, 0, Op_Deref,                        // -> Push_Deref
      Op_PushThis, Op_SMemberValPtr, 2, Op_Deref,     // -> PushThis_SMemberValPtr_Deref
      Op_PushThis, Op_SMemberValPtr, 3,               // -> PushThis_SMemberValPtr
      Op_DMemberValPtr, 9, 0, Op_Deref,               // -> DMemberValPtr_Deref
      Op_LocalValPtr, 1, Op_Deref,                    // -> LocalValPtr_Deref
      Op_ArgValPtr, 0, Op_Pop,                        // unchanged
      Op_Halt};
  FuseInstructions(code);
  EXPECT_EQ(code[0], Op_Push_Deref);
  EXPECT_EQ(code[4], Op_PushThis_SMemberValPtr_Deref);
  EXPECT_EQ(code[8], Op_PushThis_SMemberValPtr);
  EXPECT_EQ(code[11], Op_DMemberValPtr_Deref);
  EXPECT_EQ(code[15], Op_LocalValPtr_Deref);
  // ArgValPtr followed by Pop is not fused, so its opcode stays as it was.
  EXPECT_EQ(code[18], Op_ArgValPtr);
  // Listing from index 15 shows that the fused LocalValPtr_Deref still takes its one operand, 1.
  EXPECT_EQ(ListCode(std::span(code).subspan(15)).lines.front(), "00000000:LocalValPtr_Deref 1");
}

// Each opcode here, like the out-of-range 1000, must throw ERuntimeError whose text is "Invalid
// Instruction" followed by the number.
TEST(Fusion, RejectsOpcodesOnlyItMakes) {
  for (uint32_t bad : {11u, 12u, 13u, 49u, 1000u}) {
    std::vector<uint32_t> code = {Op_Pop, bad, 0, 0, Op_Halt};
    try {
      FuseInstructions(code);
      ADD_FAILURE() << bad;
    } catch (const ERuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid Instruction" + std::to_string(bad));
    }
  }
  std::vector<uint32_t> endless = {Op_Pop, Op_Pop};  // no Op_Halt
  // A word sequence with no Op_Halt also throws.
  EXPECT_THROW(FuseInstructions(endless), ERuntimeError);
}

// l op r computed by the interpreter.
struct BinaryCase {
  const char* name;
  // Emitters that push the left and then the right operand, so the op sees them in that order.
  std::function<void(Assembler&)> left, right;
  uint32_t op;
  TVType tag;
  std::string text;  // ToText of the result
};


// Rules the table pins down: Div answers Int only when exact (6/3) and Float otherwise; Mod
// truncates float operands (7.9%2 is 1); null acts as 0; a String on either side of Add
// concatenates, while 'a'-1 keeps the String and 2-'a' keeps 2; int overflow wraps; comparisons
// answer Float 1 or 0.
TEST_F(RuntimeTest, ArithmeticAndComparisonTable) {
  auto i = [](int32_t v) { return [v](Assembler& a) { a.PushInt(v); }; };
  auto f = [](float v) { return [v](Assembler& a) { a.PushFloat(v); }; };
  auto s = [](std::string v) { return [v](Assembler& a) { a.PushString(v); }; };
  auto null = [](Assembler& a) { a.Push(TValue{}); };
  const BinaryCase cases[] = {
      {"7/2", i(7), i(2), Op_Div, vtFloat, "3.5"},
      {"6/3", i(6), i(3), Op_Div, vtInt, "2"},
      {"-7/2", i(-7), i(2), Op_Div, vtFloat, "-3.5"},
      {"7%2.5", i(7), f(2.5f), Op_Mod, vtInt, "1"},
      {"7.9%2", f(7.9f), i(2), Op_Mod, vtInt, "1"},
      {"-7%2", i(-7), i(2), Op_Mod, vtInt, "-1"},
      {"null+5", null, i(5), Op_Add, vtInt, "5"},
      {"null-5", null, i(5), Op_Sub, vtInt, "-5"},
      {"null-2.5", null, f(2.5f), Op_Sub, vtFloat, "-2.5"},
      {"null*5", null, i(5), Op_Mul, vtInt, "5"},
      {"'a'+1", s("a"), i(1), Op_Add, vtObject, "a1"},
      {"1+'a'", i(1), s("a"), Op_Add, vtObject, "1a"},
      {"'a'+null", s("a"), null, Op_Add, vtObject, "a"},
      {"'a'+'b'", s("a"), s("b"), Op_Add, vtObject, "ab"},
      {"1.5+'x'", f(1.5f), s("x"), Op_Add, vtObject, "1.5x"},
      {"'a'-1", s("a"), i(1), Op_Sub, vtObject, "a"},
      {"2-'a'", i(2), s("a"), Op_Sub, vtInt, "2"},
      {"1+null", i(1), null, Op_Add, vtInt, "1"},
      {"2147483647+1", i(2147483647), i(1), Op_Add, vtInt, "-2147483648"},
      {"-2147483648/-1", i(INT32_MIN), i(-1), Op_Div, vtInt, "-2147483648"},
      {"1.5*2", f(1.5f), i(2), Op_Mul, vtFloat, "3"},
      {"3>2", i(3), i(2), Op_GT, vtFloat, "1"},
      {"2>3", i(2), i(3), Op_GT, vtFloat, "0"},
      {"2>=2", i(2), i(2), Op_GTE, vtFloat, "1"},
      {"2<2.5", i(2), f(2.5f), Op_LT, vtFloat, "1"},
      {"2<=2", i(2), i(2), Op_LTE, vtFloat, "1"},
      {"'a'<'b'", s("a"), s("b"), Op_LT, vtFloat, "0"},
      {"'a'>'b'", s("a"), s("b"), Op_GT, vtFloat, "1"},
      {"'ab'=='ab'", s("ab"), s("ab"), Op_EQ, vtFloat, "1"},
      {"'5'==5", s("5"), i(5), Op_EQ, vtFloat, "1"},
      {"1==1.0", i(1), f(1.0f), Op_EQ, vtFloat, "1"},
      {"null!=0", null, i(0), Op_NEQ, vtFloat, "1"},
      {"2147483647>-1", i(2147483647), i(-1), Op_GT, vtFloat, "1"},
      {"2.5>2", f(2.5f), i(2), Op_GT, vtFloat, "1"},
      {"1.5>=1.75", f(1.5f), f(1.75f), Op_GTE, vtFloat, "0"},
      {"1.5<=1.5", f(1.5f), f(1.5f), Op_LTE, vtFloat, "1"},
      {"16777217==16777216.0", i(16777217), f(16777216.0f), Op_EQ, vtFloat, "1"},  // the int taken as a single
      {"NaN<1", f(NAN), i(1), Op_LT, vtFloat, "1"},
      {"NaN>1", f(NAN), i(1), Op_GT, vtFloat, "0"},
      {"1!=NaN", i(1), f(NAN), Op_NEQ, vtFloat, "1"},
  };
  // A fresh Assembler per case keeps the cases independent; the case name tags each failure.
  for (const auto& c : cases) {
    Assembler code;
    c.left(code);
    c.right(code);
    code.Op(c.op).Op(Op_Halt);
    TValue result = RunBody(code);
    EXPECT_EQ(result.tag, c.tag) << c.name;
    EXPECT_EQ(ToText(result), c.text) << c.name;
  }
  // No case may report a runtime error; reported collects the texts the runtime reports.
  EXPECT_TRUE(reported.empty());
}

// Each fault ends the process, so RunBody answers -1, and exactly one report carries the text.
// 3e38*10 passes the float range; 7.5 mod 0.5 reports integer division by zero, in line with Mod
// truncating 0.5 to 0.
TEST_F(RuntimeTest, ArithmeticFaultsEndTheProcessWithThePlatformText) {
  struct Case {
    std::function<void(Assembler&)> emit;
    const char* message;
  };
  const Case cases[] = {
      {[](Assembler& a) { a.PushInt(5).PushInt(0).Op(Op_Div); }, "Division by zero"},
      {[](Assembler& a) { a.PushInt(5).PushInt(0).Op(Op_Mod); }, "Division by zero"},
      {[](Assembler& a) { a.PushFloat(1.0f).PushInt(0).Op(Op_Div); }, "Floating point division by zero"},
      {[](Assembler& a) { a.PushFloat(0.0f).PushFloat(0.0f).Op(Op_Div); }, "Invalid floating point operation"},
      {[](Assembler& a) { a.PushFloat(3e38f).PushFloat(10.0f).Op(Op_Mul); }, "Floating point overflow"},
      {[](Assembler& a) { a.PushFloat(7.5f).PushFloat(0.5f).Op(Op_Mod); }, "Division by zero"},
  };
  for (const auto& c : cases) {
    // Cleared per case so that the size check counts only this case's report.
    reported.clear();
    Assembler code;
    c.emit(code);
    code.Op(Op_Halt);
    EXPECT_EQ(RunBody(code).IntPayload(), -1) << c.message;  // the process died
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], c.message);
  }
}

// Not answers 1 only for Int 0 here; 0.5 and a String answer 0. Neg of INT32_MIN wraps to itself,
// and Neg of null stays null. Jump offsets count from the jump itself, so 8 lands just past its
// two words and nothing is skipped: 4+99 = 103.
TEST_F(RuntimeTest, UnaryInstructions) {
  struct Case {
    std::function<void(Assembler&)> emit;
    TVType tag;
    std::string text;
  };
  const Case cases[] = {
      {[](Assembler& a) { a.PushInt(0).Op(Op_Not); }, vtInt, "1"},
      {[](Assembler& a) { a.PushFloat(0.5f).Op(Op_Not); }, vtInt, "0"},
      {[](Assembler& a) { a.PushString("x").Op(Op_Not); }, vtInt, "0"},
      {[](Assembler& a) { a.PushInt(INT32_MIN).Op(Op_Neg); }, vtInt, "-2147483648"},
      {[](Assembler& a) { a.PushFloat(2.5f).Op(Op_Neg); }, vtFloat, "-2.5"},
      {[](Assembler& a) { a.Push(TValue{}).Op(Op_Neg); }, vtNull, "null"},
      {[](Assembler& a) { a.PushInt(4).Op(Op_Jump, {8}).PushInt(99).Op(Op_Add); }, vtInt, "103"},
  };
  for (const auto& c : cases) {
    Assembler code;
    c.emit(code);
    code.Op(Op_Halt);
    TValue result = RunBody(code);
    EXPECT_EQ(result.tag, c.tag) << c.text;
    EXPECT_EQ(ToText(result), c.text);
  }
}

// Each case stores the initial value into member 0 with Subst, applies the op to the same member,
// and reads it back. String += String leaves "x", and adding a String or null to an int leaves the
// int.
TEST_F(RuntimeTest, AssignmentOperatorsOnAMember) {
  // m is member 0 of the body's class; start it at `initial`, apply `op` with
  // `operand`, answer m.
  struct Case {
    std::function<void(Assembler&)> initial, operand;
    uint32_t op;
    std::string text;
  };
  auto i = [](int32_t v) { return [v](Assembler& a) { a.PushInt(v); }; };
  auto f = [](float v) { return [v](Assembler& a) { a.PushFloat(v); }; };
  auto s = [](std::string v) { return [v](Assembler& a) { a.PushString(v); }; };
  auto null = [](Assembler& a) { a.Push(TValue{}); };
  const Case cases[] = {
      {null, i(5), Op_SubSubst, "5"},    // stored, not negated
      {i(3), i(4), Op_AddSubst, "7"},
      {i(3), f(0.5f), Op_SubSubst, "2.5"},
      {f(1.5f), i(1), Op_AddSubst, "2.5"},
      {s("x"), s("s"), Op_AddSubst, "x"},  // no concatenation
      {i(3), s("s"), Op_AddSubst, "3"},
      {i(3), null, Op_AddSubst, "3"},
      {i(3), i(9), Op_Subst, "9"},
  };
  for (const auto& c : cases) {
    Assembler code;
    // PushThis then SMemberValPtr 0 leaves a reference to member 0, which Subst and the compound
    // operators assign through; the Pop drops what they leave.
    code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0});
    c.initial(code);
    code.Op(Op_Subst).Op(Op_Pop);
    code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0});
    c.operand(code);
    code.Op(c.op).Op(Op_Pop);
    code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref).Op(Op_Halt);
    EXPECT_EQ(ToText(RunBody(code)), c.text);
  }
}

TEST_F(RuntimeTest, ShortCircuitJumpsKeepTheDecidingValue) {
  // 0 && x leaves 0; 1 || x leaves 1; a true left of && is popped.
  Assembler andCode;
  andCode.PushInt(0).Op(Op_Jump_And, {20}).PushInt(7).Op(Op_And).Op(Op_Halt);
  EXPECT_EQ(ToText(RunBody(andCode)), "0");
  Assembler orCode;
  orCode.PushInt(1).Op(Op_Jump_Or, {20}).PushInt(7).Op(Op_Or).Op(Op_Halt);
  EXPECT_EQ(ToText(RunBody(orCode)), "1");
  Assembler andTrue;
  // The -1 under the 1 gives And a left operand once Jump_And pops the true 1; And of -1 and 7
  // answers 7.
  andTrue.PushInt(-1).PushInt(1).Op(Op_Jump_And, {20}).PushInt(7).Op(Op_And).Op(Op_Halt);
  TValue r = RunBody(andTrue);
  EXPECT_EQ(ToText(r), "7");
}

// An Array whose list holds 2, 3 and 5 is kept in an arena slot; the body sums its elements into
// member "sum" (member 1), with member "x" (member 0) as the loop variable, and must answer 10.
TEST_F(RuntimeTest, ForInWalksTheArrayAndRejectsOtherValues) {
  // sum = 0; for (m in array) sum += m  (sum is local... kept on the member m's
  // neighbour: we use two members of an object of the body class instead).
  TList* list = new TList();
  for (int v : {2, 3, 5}) list->Add(TValue::Int(v));
  TfObject* arr = NewInstance(array);
  SetNative(arr->Member(CoreClasses().arrayListIndex), list);
  TValue arrayValue = TValue::Make(vtObject, RefOfObject(arr));
  // The slot is raw arena memory, so Assign is used to store the array value; SetNull and Free
  // undo it at the end.
  TValue* global = static_cast<TValue*>(ValueArena::Allocate(8));
  Assign(*global, &arrayValue);

  TRTTI* cls = classes.Make("Summer", {"x", "sum"}, object);
  Assembler code;
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {1}).PushInt(0).Op(Op_Subst).Op(Op_Pop);
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0});            // ref to x
  code.Op(Op_Push_Deref, {vtRef, PointerToRef(global), 0});  // the array
  code.Op(Op_InitForIn);
  int32_t loop = code.Here();
  code.Op(Op_DoForIn, {0});
  // Index of DoForIn's operand word, written as 0 now and patched once the end of the loop is
  // known.
  size_t exitOperand = code.Words().size() - 1;
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {1});
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref);
  code.Op(Op_AddSubst).Op(Op_Pop);
  // Jump offsets count from the jump's own start, so loop minus Here() is negative and lands back
  // on DoForIn.
  code.Op(Op_Jump, {static_cast<uint32_t>(loop - code.Here())});
  // DoForIn's exit offset runs from DoForIn to the word after the back jump, which is where
  // ClearForIn goes.
  code.Words()[exitOperand] = static_cast<uint32_t>(code.Here() - loop);
  code.Op(Op_ClearForIn);
  code.Op(Op_PushThis).Op(Op_SMemberValPtr, {1}).Op(Op_Deref).Op(Op_Halt);
  classes.SetBody(cls, code);
  TProcess* p = Start(NewObjectValue(cls));
  vorda::Run(p, 0);
  // SP is the top of the stack: 2+3+5 read back from member 1.
  EXPECT_EQ(ToText(*p->SP), "10");
  EXPECT_EQ(arr->refCount, 1);  // only the global holds it again

  // InitForIn on Int 3 instead of an Array must make exactly one report.
  Assembler bad;
  bad.Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).PushInt(3).Op(Op_InitForIn).Op(Op_Halt);
  RunBody(bad);
  ASSERT_EQ(reported.size(), 1u);
  // The message's quote characters, doubled ones included, are part of the text.
  EXPECT_EQ(reported[0], "\"Cannot apply \"\"for in ..\"\" to non-Array Value.\"");

  // The list was attached with SetNative and is released and deleted by the test itself after the
  // global lets go of the array.
  SetNull(*global);
  list->ReleaseAll();
  delete list;
  ValueArena::Free(global, 8);
}

// Is must answer 1 for the object's own class and for its superclass, and 0 for string; the object
// is pushed from the global slot each time.
TEST_F(RuntimeTest, IsFollowsTheSuperclassChain) {
  TRTTI* animal = classes.Make("Animal", {}, object);
  TRTTI* dog = classes.Make("Dog", {}, animal);
  TValue rex = NewObjectValue(dog);
  TValue* global = static_cast<TValue*>(ValueArena::Allocate(8));
  Assign(*global, &rex);
  for (auto [cls, expected] : {std::pair{animal, "1"}, std::pair{dog, "1"}, std::pair{string, "0"}}) {
    Assembler code;
    code.Op(Op_Push_Deref, {vtRef, PointerToRef(global), 0}).Op(Op_Is, {cls->GetHandle()}).Op(Op_Halt);
    EXPECT_EQ(ToText(RunBody(code)), expected) << cls->Name();
  }
  EXPECT_EQ(ObjectOf(rex)->refCount, 1);  // Is released the pushed copy
  SetNull(*global);
  ValueArena::Free(global, 8);
}

}  // namespace
}  // namespace vorda
