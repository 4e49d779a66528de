// Objects: creation from the class pool, reuse and late finalisation,
// reference counts, classes made by code.
#include <gtest/gtest.h>

#include "runtime/native_string.h"
#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

int g_destroyed = 0;
void CountDestruction(TValue*, int32_t, int32_t) { ++g_destroyed; }

TEST_F(RuntimeTest, NewInstanceStartsWithUnassignedMembers) {
  TRTTI* cls = classes.Make("Ship", {"x", "y"}, object);
  TfObject* ship = NewInstance(cls);
  EXPECT_EQ(ship->refCount, 0);
  EXPECT_EQ(cls->instanceSize, 12 + 8 * 2);
  EXPECT_EQ(ToText(ship->Member(1)), "Variabley");
  EXPECT_EQ(ship->Class(), cls);
  EXPECT_EQ(cls->instancesCreated, 1);
}

TEST_F(RuntimeTest, FreedBlockIsReusedAndItsDestructorRunsThen) {
  g_destroyed = 0;
  TRTTI* cls = classes.Make("Bullet", {"power"}, object);
  TNativeFunction* note = classes.AddNative(cls, "note", &CountDestruction);
  Assembler destructor;
  destructor.Op(Op_PushThis).Op(Op_NativeCall, {0, note->GetHandle()}).Op(Op_Pop).MethodEnd();
  classes.AddMethod<TDestructor>(cls, "destructor", destructor);

  TValue held = TValue::Make(vtObject, RefOfObject(NewInstance(cls)));
  TValue* slot = static_cast<TValue*>(ValueArena::Allocate(8));
  Assign(*slot, &held);                                   // first: count 1
  TfObject* second = NewInstance(cls);                    // a new block
  EXPECT_NE(second, ObjectOf(held));
  TValue powerText = TValue::Make(vtObject, RefOfObject(NewString("big")));
  Assign(second->Member(0), &powerText);
  TfObject* powerString = ObjectOf(powerText);
  EXPECT_EQ(powerString->refCount, 1);

  // second's count is 0: nothing refers to it, but it is not destroyed yet.
  EXPECT_EQ(g_destroyed, 0);
  TfObject* third = NewInstance(cls);
  EXPECT_EQ(third, second);          // the first block at 0 or below is reused
  EXPECT_EQ(g_destroyed, 1);         // ...and its former object finalised now
  EXPECT_EQ(powerString->refCount, 0);  // its members were released

  SetNull(*slot);
  ObjectOf(held)->refCount = 0;
  ValueArena::Free(slot, 8);
}

TEST_F(RuntimeTest, UncompiledClassCannotBeInstantiated) {
  TRTTI* cls = classes.Make("Draft", {}, object);
  cls->compiled = false;
  try {
    NewInstance(cls);
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    std::string expected = "Class" + cls->DisplayName() +
                           tools::Native("はコンパイルが完了していないため、インスタンスを生成できません");
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

TEST_F(RuntimeTest, ReleasingBelowZeroRaises) {
  TValue v = NewObjectValue(classes.Make("Ghost", {}, object));
  try {
    Release(v);
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), ToText(v) + ":negative reference count ");
  }
}

TEST_F(RuntimeTest, FailingMemberReleaseIsLoggedAndStopsTheRest) {
  TRTTI* cls = classes.Make("Box", {"a", "b"}, object);
  TRTTI* item = classes.Make("Item", {}, object);
  TfObject* box = NewInstance(cls);
  TfObject* fine = NewInstance(item);
  TValue fineValue = TValue::Make(vtObject, RefOfObject(fine));
  Assign(box->Member(1), &fineValue);
  TfObject* broken = NewInstance(item);  // count 0, yet stored without a count
  box->Member(0) = TValue::Make(vtObject, RefOfObject(broken));
  DestroyObject(box);
  EXPECT_EQ(printed, std::vector<std::string>{"Decref failed at Box.a"});
  EXPECT_EQ(fine->refCount, 1);  // not reached
  EXPECT_EQ(box->refCount, -1);
}

TEST_F(RuntimeTest, AStringWhoseBodyIsGoneReadsAsTheEmptyText) {
  TfObject* s = NewString("abc");
  EXPECT_EQ(ToText(TValue::Make(vtObject, RefOfObject(s))), "abc");
  delete ResolveHandleAs<TfString>(s->Member(0).payload);
  s->Member(0) = TValue::Native(0);  // the body is gone
  // A String whose body is gone reads as the empty text.
  EXPECT_EQ(ToText(TValue::Make(vtObject, RefOfObject(s))), "");
}

TEST_F(RuntimeTest, OverridesKeepTheSlotAndDynamicLookupPrefersTheSubclass) {
  TRTTI* base = classes.Make("Base", {"hp"}, object);
  Assembler one;
  one.PushInt(1).Op(Op_Ret).Op(Op_Halt);
  TNormalFunction* baseMove = classes.AddMethod(base, "move", one);
  TRTTI* derived = classes.Make("Derived", {"speed"}, base);
  EXPECT_EQ(derived->Members().NameAt(0), "hp");  // inherited members first
  EXPECT_EQ(derived->Members().NameAt(1), "speed");
  Assembler two;
  two.PushInt(2).Op(Op_Ret).Op(Op_Halt);
  TNormalFunction* derivedMove = classes.AddMethod(derived, "move", two);
  EXPECT_EQ(derived->MethodSlotOf(derivedMove), base->MethodSlotOf(baseMove));

  // A name declared twice (a native added beside an inherited method): the later slot wins.
  TNativeFunction* native = classes.AddNative(derived, "move", &CountDestruction);
  uint32_t hint = 0;  // a valid hint is taken as it is
  EXPECT_EQ(derived->DynamicLookup(Intern("move"), hint), derivedMove);
  hint = 99;
  EXPECT_EQ(derived->DynamicLookup(Intern("move"), hint), native);
  EXPECT_EQ(hint, static_cast<uint32_t>(derived->MethodSlotOf(native)));
  EXPECT_EQ(derived->FindMethod(Intern("move")), derivedMove);
}

}  // namespace
}  // namespace vorda

namespace vorda {
namespace {

using test::RuntimeTest;

TEST_F(RuntimeTest, ReuseTakesTheFirstFreeBlockInPoolOrderAmongManyLiveOnes) {
  TRTTI* cls = classes.Make("Particle", {"v"}, object);
  std::vector<TValue> live;
  for (int i = 0; i < 2000; ++i) live.push_back(Hold(NewInstance(cls)));
  ASSERT_EQ(cls->Pool().size(), 2000u);
  // Free two in the middle, the later one first: the earlier block wins.
  Release(live[1500]);
  Release(live[700]);
  TfObject* reused = NewInstance(cls);
  EXPECT_EQ(RefOfObject(reused), live[700].payload);
  // Not stored yet, so it is still the first reusable block.
  EXPECT_EQ(NewInstance(cls), reused);
  Retain(TValue::Make(vtObject, RefOfObject(reused)));
  EXPECT_EQ(RefOfObject(NewInstance(cls)), live[1500].payload);
  Retain(live[1500]);
  // With every block live again, a new block is appended.
  NewInstance(cls);
  EXPECT_EQ(cls->Pool().size(), 2001u);
  Release(TValue::Make(vtObject, RefOfObject(reused)));
  Retain(live[700]);  // the hold given back at the end
}

}  // namespace
}  // namespace vorda
