// The native interface: calling convention, argument release, the service
// table for modules, binding, and the alias table.
#include <gtest/gtest.h>

#include "runtime/classes/alias.h"
#include "runtime/module_services.h"
#include "runtime/native_interface.h"
#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"

namespace vorda {
namespace {

using test::Assembler;
using test::RuntimeTest;

// join(a, b): needs 2; answers the text of both.
void Join(TValue* p, int32_t argc, int32_t) {
  // With fewer than two arguments, the native returns without writing, so the result slot keeps
  // the receiver that the call convention placed there (see the second call below). Arguments are
  // numbered from 1.
  if (argc < 2) return;
  SetText(p, ToText(Arg(p, 1)) + ToText(Arg(p, 2)));
}

// The first call pushes this, the string held by the global (through Op_Push_Deref) and 7, so join
// answers "ab7". The second call has only one argument and answers this. After the halt, SP[0]
// holds the later result and SP[1] the earlier one.
TEST_F(RuntimeTest, NativeCallPassesArgumentsAndReleasesThemAfterwards) {
  TRTTI* cls = classes.Make("Tool", {}, object);
  TNativeFunction* join = classes.AddNative(cls, "join", &Join);
  TValue self = NewObjectValue(cls);
  TValue* global = static_cast<TValue*>(ValueArena::Allocate(8));
  TValue word = TValue::Make(vtObject, RefOfObject(NewString("ab")));
  Assign(*global, &word);

  Assembler code;
  code.Op(Op_PushThis).Op(Op_Push_Deref, {vtRef, PointerToRef(global), 0}).PushInt(7);
  code.Op(Op_NativeCall, {2, join->GetHandle()});
  code.Op(Op_PushThis).PushInt(1).Op(Op_NativeCall, {1, join->GetHandle()});  // too few: answers this
  code.Op(Op_Halt);
  classes.SetBody(cls, code);
  TProcess* p = Start(self);
  vorda::Run(p, 0);
  EXPECT_EQ(ToText(p->SP[0]), ToText(self));
  EXPECT_EQ(ToText(p->SP[1]), "ab7");
  EXPECT_EQ(ObjectOf(word)->refCount, 1);   // the argument's copy was released
  EXPECT_EQ(ObjectOf(self)->refCount, 2);   // the process's receiver and the second call's result
  // The global is set to null before the arena memory is freed, which releases the string's last
  // reference.
  SetNull(*global);
  ValueArena::Free(global, 8);
}

// Two failure paths are checked, and each reports one message: Op_NativeCall on a native with no
// routine bound, and Op_DCall by name on a native, even though one is declared.
TEST_F(RuntimeTest, UnboundAndDynamicallyCalledNativesFail) {
  TRTTI* cls = classes.Make("Tool", {}, object);
  auto* stub = new TNativeFunction(cls, Intern("later"));
  cls->AddMethod(stub);
  Assembler bound;
  bound.Op(Op_PushThis).Op(Op_NativeCall, {0, stub->GetHandle()}).Op(Op_Halt);
  classes.SetBody(cls, bound);
  vorda::Run(Start(NewObjectValue(cls)), 0);
  Assembler dynamic;
  dynamic.Op(Op_PushThis).Op(Op_DCall, {0, Intern("later"), 0}).Op(Op_Halt);
  classes.SetBody(cls, dynamic);
  vorda::Run(Start(NewObjectValue(cls)), 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"native Method is not implemented.",
                                                "Native\xE9\x96\xA2\xE6\x95\xB0later cannot be invoked."}));
}

TEST_F(RuntimeTest, BindingNativesByName) {
  TRTTI* cls = classes.Make("Tool", {}, object);
  auto* stub = new TNativeFunction(cls, Intern("join"));
  cls->AddMethod(stub);
  // The method name is matched regardless of case, so "JOIN" binds the method declared as "join".
  // An unknown name answers false and shows a box naming both the class and the method.
  EXPECT_TRUE(cls->BindNative("JOIN", &Join));
  EXPECT_EQ(stub->routine, &Join);
  EXPECT_FALSE(cls->BindNative("missing", &Join));
  EXPECT_EQ(boxes, std::vector<std::string>{"ClassTool: native functionmissing is undefined."});
}

TEST_F(RuntimeTest, ServiceTableForModules) {
  const VordaServiceTable& services = ModuleServices();
  TValue slots[3];
  slots[2] = TValue::Int(-12);
  TValue* p = &slots[2];
  // The result slot is p itself, and argument i lies i slots below it, so ArgSlot(p, 2) is
  // &slots[0].
  EXPECT_EQ(services.ResultSlot(p), p);
  EXPECT_EQ(services.ArgSlot(p, 2), &slots[0]);
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // AsText writes "-12" and a zero byte and answers the length 3. The byte after the zero is left
  // as 'x'.
  EXPECT_EQ(services.AsText(p, buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 5), std::string("-12\0x", 5));
  EXPECT_EQ(services.TypeOf(p), vtInt);
  EXPECT_EQ(services.AsInt(p), -12);

  TValue held = NewObjectValue(object);
  // CopyValue adds one reference to the source. With nullptr as the source, it releases the target
  // and sets it to null.
  services.CopyValue(&slots[0], &held);
  EXPECT_EQ(ObjectOf(held)->refCount, 1);
  services.CopyValue(&slots[0], nullptr);  // no source: released, then null
  EXPECT_EQ(ObjectOf(held)->refCount, 0);
  EXPECT_EQ(slots[0].tag, vtNull);
  EXPECT_EQ(services.SetIntValue(&slots[1], 9), 9);
  EXPECT_EQ(ToText(slots[1]), "9");

  TRTTI* cls = classes.Make("ModTool", {}, object);
  auto* stub = new TNativeFunction(cls, Intern("join"));
  cls->AddMethod(stub);
  TAlias::Instance().AddAlias("ModTool", cls);
  // The class is found through the alias table without regard to case, and the native is then
  // bound by name. The alias is deleted afterwards so that the shared table does not keep the
  // class.
  services.RegisterNative("modtool", "join", &Join);
  EXPECT_EQ(stub->routine, &Join);
  services.RegisterNative("NoSuchClass", "join", &Join);  // does nothing
  TAlias::Instance().DeleteAlias(cls);
}

// A module's buffer bounds what AsText writes: the text is cut to the
// buffer (never inside a two-byte character) and the answer is always the
// whole length, so that a module can measure first.
TEST_F(RuntimeTest, ModuleTextNeverOverrunsTheBuffer) {
  const VordaServiceTable& services = ModuleServices();
  struct Case {
    std::string text;
    int32_t size;
    std::string written;  // up to and with the zero byte
  };
  const std::string kana = "\x83\x41\x83\x43";  // two two-byte characters
  // Size counts the zero byte. A size of 5 therefore leaves "hell", a size of 1 leaves only the
  // zero byte, and a size of 0 writes nothing. For "a" plus the two characters, a size of 5 would
  // split the second character, so only four bytes are written.
  const Case cases[] = {
      {"hello", 6, std::string("hello\0", 6)},  {"hello", 5, std::string("hell\0", 5)},
      {"hello", 1, std::string("\0", 1)},         {"hello", 0, ""},
      {"a" + kana, 4, std::string("a\x83\x41\0", 4)}, {"a" + kana, 5, std::string("a\x83\x41\0", 4)},
      {"a" + kana, 6, "a" + kana + std::string("\0", 1)}, {"", 4, std::string("\0", 1)},
  };
  for (const Case& c : cases) {
    TValue made = TValue::Make(vtObject, RefOfObject(NewString(c.text)));
    TValue slot;
    Assign(slot, &made);
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(services.AsText(&slot, buffer, c.size), static_cast<int32_t>(c.text.size())) << c.text << c.size;
    EXPECT_EQ(std::string(buffer, c.written.size()), c.written) << c.text << c.size;
    // The byte just after the written part must still be '#', which proves nothing was written
    // past the cut.
    EXPECT_EQ(buffer[c.written.size()], '#') << "written past the text: " << c.text << c.size;
    SetNull(slot);
  }
  TValue number = TValue::Int(123456);
  EXPECT_EQ(services.AsText(&number, nullptr, 0), 6);  // only measures
}

// Lookups ignore case. The alias table is a single shared instance, so the name is added only if
// it is absent. Adding a name that is already present replaces its class. The final delete keeps
// the table from pointing at a local object after the test.
TEST(TAlias, FirstClassKeepsTheNameUntilItLeaves) {
  TRTTI first("Hero"), second("Hero");
  TAlias& aliases = TAlias::Instance();
  if (!aliases.GetAlias("hero")) aliases.AddAlias("Hero", &first);
  EXPECT_EQ(aliases.GetAlias("HERO"), &first);
  aliases.DeleteAlias(&first);
  EXPECT_EQ(aliases.GetAlias("Hero"), nullptr);
  aliases.AddAlias("Hero", &second);
  EXPECT_EQ(aliases.GetAlias("hero"), &second);
  aliases.AddAlias("HERO", &first);  // present: replaced
  EXPECT_EQ(aliases.GetAlias("Hero"), &first);
  aliases.DeleteAlias(&first);
}

}  // namespace
}  // namespace vorda
