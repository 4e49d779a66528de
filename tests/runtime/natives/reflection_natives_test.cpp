// Reflection and general natives of the root class, called as compiled code
// calls them; numbers that name nothing live answer null or 0.
#include <gtest/gtest.h>

#include "runtime/native_call_fixture.h"
#include "runtime/classes/alias.h"
#include "runtime/element_list.h"

namespace vorda {
namespace {

using test::Assembler;
using test::NativeCallTest;

// Fixture whose receiver is a Point object with members x and y; member x is set to Int 3 and y is
// left unassigned, and the object is held so it stays alive between calls.
class ReflectionTest : public NativeCallTest {
 protected:
  // The base SetUp must run first: the class table and the root class object that Point is made
  // under are used right after it.
  void SetUp() override {
    NativeCallTest::SetUp();
    point = classes.Make("Point", {"x", "y"}, object);
    self = NewObjectValue(point);
    Hold(ObjectOf(self));
    ObjectOf(self)->Member(0) = TValue::Int(3);
  }
  // Calls a root-class native by name with self as the receiver, the way compiled code calls it;
  // args defaults to none.
  TValue Do(const char* name, std::vector<TValue> args = {}) { return Call(ObjectNatives(), name, self, args); }

  // The class made in SetUp, used to compare against the classes of instances the natives create.
  TRTTI* point = nullptr;
  TValue self;
};

// Lookups by index and by name: a Float index of 1.5 still selects member 1, "y"; the name "Y"
// finds index 1 despite its case, and an unknown name answers -1.
TEST_F(ReflectionTest, MembersByIndexAndName) {
  EXPECT_EQ(ToText(Do("_n_getValueCount")), "2");
  EXPECT_EQ(ToText(Do("_n_getValueByIndex", {TValue::Int(0)})), "3");
  EXPECT_EQ(ToText(Do("_n_getValueName", {TValue::Float(1.5f)})), "y");
  EXPECT_EQ(ToText(Do("_n_getValueIndex", {Str("Y")})), "1");
  EXPECT_EQ(ToText(Do("_n_getValueIndex", {Str("z")})), "-1");
  Do("_n_setValueByIndex", {TValue::Int(1), Str("v")});
  EXPECT_EQ(ToText(ObjectOf(self)->Member(1)), "v");
  // -1, 2 (one past the last member) and 1 << 20 are all out of range, so each getter and setter
  // answers null; the checks after the loop show that the failed sets left both members unchanged.
  for (int32_t index : {-1, 2, 1 << 20}) {
    EXPECT_EQ(Do("_n_getValueByIndex", {TValue::Int(index)}).tag, vtNull) << index;
    EXPECT_EQ(Do("_n_getValueName", {TValue::Int(index)}).tag, vtNull) << index;
    EXPECT_EQ(Do("_n_setValueByIndex", {TValue::Int(index), TValue::Int(9)}).tag, vtNull) << index;
  }
  EXPECT_EQ(ToText(ObjectOf(self)->Member(0)), "3");
  EXPECT_EQ(ToText(ObjectOf(self)->Member(1)), "v");
  // On a receiver that is not an object.
  EXPECT_EQ(Call(ObjectNatives(), "_n_getValueByIndex", TValue::Int(1), {TValue::Int(0)}).tag, vtNull);
  // A receiver that is not an object has no members, so it counts 0.
  EXPECT_EQ(ToText(Call(ObjectNatives(), "_n_getValueCount", TValue::Int(1))), "0");
}

// The string is counted once by the hold and once by the member; clearing gives back the member's
// count and sets both members to 0, including x, which held 3.
TEST_F(ReflectionTest, ClearAllValuesReleasesAndZeroes) {
  TValue held = Str("s");
  Do("_n_setValueByIndex", {TValue::Int(1), held});
  EXPECT_EQ(ObjectOf(held)->refCount, 2);  // hold, member
  Do("_n_clearAllValues");
  EXPECT_EQ(ToText(ObjectOf(self)->Member(0)) + ToText(ObjectOf(self)->Member(1)), "00");
  EXPECT_EQ(ObjectOf(held)->refCount, 1);
}

TEST_F(ReflectionTest, ClassNamesInstancesAndKinds) {
  EXPECT_EQ(ToText(Do("_getClassName")), "Point");
  EXPECT_EQ(ToText(Do("_getParentClassName")), "Object");
  // The root class has no parent, so its parent name is the empty text.
  EXPECT_EQ(ToText(Call(ObjectNatives(), "_getParentClassName", NewObjectValue(object))), "");
  // native_is needs the class handle wrapped as a Native value; the same number passed as an Int
  // answers 0, so the tag decides.
  EXPECT_EQ(ToText(Do("native_is", {TValue::Native(object->GetHandle())})), "1");
  EXPECT_EQ(ToText(Do("native_is", {TValue::Native(string->GetHandle())})), "0");
  EXPECT_EQ(ToText(Do("native_is", {TValue::Int(object->GetHandle())})), "0");

  // Point is registered under its alias before _newInstance looks it up by the name "Point".
  point->RegisterAlias();
  TValue made = Do("_newInstance", {Str("Point")});
  ASSERT_NE(ObjectOf(made), nullptr);
  EXPECT_EQ(ObjectOf(made)->Class(), point);
  // Member x still reads as unassigned ("Variablex"), which shows that _newInstance ran no
  // constructor.
  EXPECT_EQ(ToText(ObjectOf(made)->Member(0)), "Variablex");  // no constructor ran
  EXPECT_EQ(ToText(Do("_newInstance", {Str("NoSuchClass")})), "0");
}

// _n_objhandle answers the handle as an Int and 0 for a non-object; _n_refcount answers 0 for any
// number that names no live object: zero, ±1, the neighbours of a live handle, a destroyed
// object's handle, a huge number, and the handle of a native list.
TEST_F(ReflectionTest, HandlesAndReferenceCounts) {
  uint32_t handle = ObjectHandle(ObjectOf(self));
  TValue objHandle = Do("_n_objhandle", {self});
  EXPECT_EQ(objHandle.IntPayload(), static_cast<int32_t>(handle));
  EXPECT_EQ(ToText(Do("_n_objhandle", {TValue::Int(5)})), "0");
  // during the call: the hold, the slot the receiver is pushed from, and the pushed copy
  EXPECT_EQ(ToText(Do("_n_refcount", {objHandle})), "3");

  TValue dead = NewObjectValue(point);
  uint32_t deadHandle = ObjectHandle(ObjectOf(dead));
  DestroyObject(ObjectOf(dead));
  TValue list = Call(ArrayNatives(), "native_init", TValue{});
  for (int64_t garbage : {int64_t(0), int64_t(1), int64_t(-1), int64_t(handle) + 1, int64_t(handle) - 1,
                          int64_t(deadHandle), int64_t(0x7FFFFFF0), int64_t(list.payload)})
    EXPECT_EQ(ToText(Do("_n_refcount", {TValue::Int(static_cast<int32_t>(garbage))})), "0") << garbage;

  // TObject turns a handle back into a value: the list's handle gives the same payload, and a
  // class handle gives a value whose text is "TRTTI".
  EXPECT_EQ(Do("TObject", {TValue::Int(static_cast<int32_t>(list.payload))}).payload, list.payload);
  EXPECT_EQ(ToText(Do("TObject", {TValue::Int(static_cast<int32_t>(point->GetHandle()))})), "TRTTI");
  Call(ArrayNatives(), "native_free", TValue{}, {list});
  // Far past the table: no call made during the check can bring it to life.
  for (int32_t garbage : {0, -1, 0x7FFFFFF0, static_cast<int32_t>(handle_detail::g_table.entries.size() + 100000)})
    EXPECT_EQ(Do("TObject", {TValue::Int(garbage)}).tag, vtNull) << garbage;
}

// getGlobal and setGlobal act only on names that start with "$": an unset "$x" reads as
// unassigned, setGlobal stores the receiver under "$x", and setGlobal with "y" stores nothing.
TEST_F(ReflectionTest, GlobalsByName) {
  EXPECT_EQ(ToText(Do("getGlobal", {Str("x")})), "0");
  EXPECT_TRUE(askedGlobals.empty());  // a name without "$" creates nothing
  EXPECT_EQ(ToText(Do("getGlobal", {Str("$x")})), "Variable$x");
  Do("setGlobal", {Str("$x"), self});
  EXPECT_EQ(ObjectOf(*globals["$x"]), ObjectOf(self));
  EXPECT_EQ(ObjectOf(Do("getGlobal", {Str("$x")})), ObjectOf(self));
  Do("setGlobal", {Str("y"), TValue::Int(1)});
  EXPECT_EQ(globals.count("y"), 0u);
}

// print writes the text of a Float ("0.5"), and _n_errorValue answers a value tagged as an error.
TEST_F(ReflectionTest, PrintCurrentFuncAndErrorValue) {
  Do("print", {TValue::Float(0.5f)});
  EXPECT_EQ(printed, std::vector<std::string>{"0.5"});
  EXPECT_EQ(Do("_n_errorValue").tag, vtError);
  // A class body runs no method: the call answers its receiver.
  EXPECT_EQ(ObjectOf(Do("currentFunc")), ObjectOf(self));
  // currentFunc is added to Point with the root-class routine so that bytecode can call it by
  // handle from inside a method.
  TNativeFunction* currentFunc = classes.AddNative(point, "currentFunc", FindNative(ObjectNatives(), "currentFunc"));
  Assembler where;
  where.Op(Op_PushThis).Op(Op_NativeCall, {0, currentFunc->GetHandle()}).Op(Op_Ret).Op(Op_Halt);
  classes.AddMethod(point, "whereAmI", where);
  // The method pushes this, calls currentFunc with no arguments and returns the result; run with
  // the default budget, it answers the method's name.
  TProcess* p = Start(self, {}, "whereAmI");
  vorda::Run(p, 0);
  EXPECT_EQ(ToText(*p->FinalValue), "whereAmI");
}

// Each String native is declared with no routine; BindNativeGroup fills in all of them, answers
// how many it bound, and shows no message box.
TEST_F(ReflectionTest, GroupsBindByName) {
  TRTTI* cls = classes.Make("classes.lang.String");
  for (const NativeEntry& entry : StringNatives().natives) classes.AddNative(cls, entry.name, nullptr);
  EXPECT_EQ(BindNativeGroup(*cls, StringNatives()), static_cast<int>(StringNatives().natives.size()));
  EXPECT_TRUE(boxes.empty());
  for (const NativeEntry& entry : StringNatives().natives)
    EXPECT_EQ(static_cast<TNativeFunction*>(cls->FindMethod(Intern(entry.name)))->routine, entry.routine);
  // A class that lacks one of the natives shows it and binds the rest.
  TRTTI* partial = classes.Make("Partial");
  // Partial declares one hashtable native only, so one is bound and one box is shown for each
  // native the class lacks.
  classes.AddNative(partial, "_n_get", nullptr);
  EXPECT_EQ(BindNativeGroup(*partial, AbstractHashtableNatives()), 1);
  EXPECT_EQ(boxes.size(), AbstractHashtableNatives().natives.size() - 1);
}

}  // namespace
}  // namespace vorda
