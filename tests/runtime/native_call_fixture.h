// Calling natives the way compiled code does: each call is a class body that
// pushes the receiver and the arguments (copies, retained) and runs a real
// `Op_NativeCall`. Also test globals (a resolver over arena slots) and an
// evaluator that understands the Array snippet the split native runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/globals.h"
#include "runtime/natives/native_groups.h"
#include "runtime/runtime_fixture.h"

namespace vorda::test {

class NativeCallTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SetGlobalResolver([this](std::string_view name) {
      askedGlobals.emplace_back(name);
      TValue*& slot = globals[std::string(name)];
      if (!slot) slot = NewSlot(TValue::Unassigned(Intern(name)));
      return slot;
    });
    SetSourceEvaluator([this](std::string_view source) {
      if (source != "$_2=new Array();$_2._setBody($_1);") return false;
      TValue made = NewObjectValue(array);
      SetMember(ObjectOf(made), "_x", *GlobalSlot("$_1"));
      SetGlobal("$_2", made);
      return true;
    });
  }
  void TearDown() override {
    for (TProcess* p : processes) TProcess::Free(p);
    processes.clear();
    for (TValue* slot : slots_) {
      Release(*slot);
      ValueArena::Free(slot, sizeof(TValue));
    }
    RuntimeTest::TearDown();
  }

  // An arena slot holding a copy of `v`, released at the end of the test.
  TValue* NewSlot(const TValue& v) {
    auto* slot = static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)));
    Assign(*slot, &v);
    slots_.push_back(slot);
    return slot;
  }

  // A String held until the end of the test.
  TValue Str(const std::string& text) { return Hold(NewString(text)); }

  // Calls `routine` on `self` with `args` through Op_NativeCall and answers
  // the call's result as the process holds it, or error -1 when the call
  // ended the process. The process lives until the end of the test.
  TValue Call(NativeRoutine routine, const TValue& self, const std::vector<TValue>& args = {}) {
    TRTTI* cls = classes.Make("Caller" + std::to_string(counter++), {}, object);
    TNativeFunction* native = classes.AddNative(cls, "native", routine);
    // The values are pushed from slots that live only during the call, so
    // that counts seen afterwards are those of the call itself.
    std::vector<const TValue*> values{&self};
    for (const TValue& arg : args) values.push_back(&arg);
    std::vector<TValue*> pushed;
    Assembler code;
    for (const TValue* v : values) {
      auto* slot = static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)));
      Assign(*slot, v);
      pushed.push_back(slot);
      code.Op(Op_Push_Deref, {vtRef, PointerToRef(slot), 0});
    }
    code.Op(Op_NativeCall, {static_cast<uint32_t>(args.size()), native->GetHandle()}).Op(Op_Halt);
    classes.SetBody(cls, code);
    TProcess* p = Start(NewObjectValue(cls));
    lastProcess = p;
    vorda::Run(p, 0);
    for (TValue* slot : pushed) {
      Release(*slot);
      ValueArena::Free(slot, sizeof(TValue));
    }
    if (p->Released) return TValue::Error(-1);
    return *p->SP;
  }
  // The same with a native of a group, found by name.
  TValue Call(const NativeGroup& group, const char* name, const TValue& self, const std::vector<TValue>& args = {}) {
    NativeRoutine routine = FindNative(group, name);
    EXPECT_NE(routine, nullptr) << name;
    return routine ? Call(routine, self, args) : TValue::Error(-2);
  }

  static TValue Native(const NativeObject* native) { return TValue::Native(native->GetHandle()); }

  std::map<std::string, TValue*> globals;
  std::vector<std::string> askedGlobals;
  TProcess* lastProcess = nullptr;

 private:
  std::vector<TValue*> slots_;
};

}  // namespace vorda::test
