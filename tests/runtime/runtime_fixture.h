// Helpers for runtime tests: classes made by code, a small assembler for
// hand-written bytecode, kernel classes (Object, String, Array), and capture
// of printed lines and error reports.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/process.h"
#include "tools/report/system_log.h"

namespace vorda::test {

// Builds a code sequence word by word.
class Assembler {
 public:
  Assembler& Op(uint32_t opcode, std::initializer_list<uint32_t> operands = {}) {
    words_.push_back(opcode);
    words_.insert(words_.end(), operands);
    return *this;
  }
  Assembler& Push(TValue v) {
    words_.push_back(Op_Push);
    uint32_t raw[2];
    std::memcpy(raw, static_cast<const void*>(&v), sizeof raw);
    words_.insert(words_.end(), raw, raw + 2);
    return *this;
  }
  Assembler& PushInt(int32_t i) { return Push(TValue::Int(i)); }
  Assembler& PushFloat(float f) { return Push(TValue::Float(f)); }
  Assembler& PushString(const std::string& text) {
    uint32_t area = PushStringAreaBytes(static_cast<uint32_t>(text.size()));
    words_.push_back(Op_PushString);
    words_.push_back(area);
    std::vector<uint32_t> bytes(area / 4, 0);
    std::memcpy(bytes.data(), text.data(), text.size());
    words_.insert(words_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // Byte offset of the next instruction.
  int32_t Here() const { return static_cast<int32_t>(words_.size() * 4); }
  // A method's usual ending: answer the receiver.
  Assembler& MethodEnd() { return Op(Op_PushThis).Op(Op_Ret).Op(Op_Halt); }
  std::vector<uint32_t>& Words() { return words_; }

 private:
  std::vector<uint32_t> words_;
};

// A class made by code; freed with the fixture.
class Classes {
 public:
  TRTTI* Make(const std::string& name, std::initializer_list<const char*> members = {}, TRTTI* superclass = nullptr) {
    auto cls = std::make_unique<TRTTI>(name);
    cls->superclass = superclass;
    if (superclass) {
      cls->InheritMembers();
      cls->InheritMethods();
    }
    for (const char* member : members) cls->MemberSlot(member);
    cls->compiled = true;
    cls->SetBodyCode(std::make_unique<TCompiledInfo>(std::vector<uint32_t>{Op_Push, vtFloat, 0, Op_Halt}, cls.get()));
    classes_.push_back(std::move(cls));
    return classes_.back().get();
  }

  template <class Function = TNormalFunction>
  Function* AddMethod(TRTTI* cls, const char* name, Assembler& code, std::initializer_list<const char*> params = {},
                      std::initializer_list<const char*> locals = {}) {
    auto* method = new Function(cls, Intern(name));
    for (const char* p : params) method->parameterNames.emplace_back(p);
    for (const char* l : locals) method->localNames.emplace_back(l);
    method->SetCode(std::make_unique<TCompiledInfo>(code.Words(), cls));
    cls->DeclareMethod(method);
    return method;
  }

  TNativeFunction* AddNative(TRTTI* cls, const char* name, NativeRoutine routine) {
    auto* method = new TNativeFunction(cls, Intern(name));
    method->routine = routine;
    cls->AddMethod(method);
    return method;
  }

  void SetBody(TRTTI* cls, Assembler& code) {
    cls->SetBodyCode(std::make_unique<TCompiledInfo>(code.Words(), cls));
  }

  ~Classes() {
    // Free subclasses before their superclasses.
    while (!classes_.empty()) classes_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<TRTTI>> classes_;
};

class RuntimeTest : public ::testing::Test {
 protected:
  // The native that frees a String's body, as the String class's destructor uses it.
  static void FreeBody(TValue* p, int32_t argc, int32_t) {
    if (argc < 1 || p[-1].tag != vtNative) return;
    delete ResolveHandleAs<TfString>(p[-1].payload);
  }

  void SetUp() override {
    tools::SetLogSink({[this](std::string_view l) { printed.emplace_back(l); },
                       [this](std::string_view r) { reported.emplace_back(r); },
                       [this](std::string_view m) { boxes.emplace_back(m); }});
    object = classes.Make("Object");
    string = classes.Make("String", {"_body"}, object);
    // destructor { _free_body(_body); }
    TNativeFunction* freeBody = classes.AddNative(string, "_free_body", &FreeBody);
    Assembler destructor;
    destructor.Op(Op_PushThis).Op(Op_PushThis).Op(Op_SMemberValPtr, {0}).Op(Op_Deref);
    destructor.Op(Op_NativeCall, {1, freeBody->GetHandle()}).Op(Op_Pop).MethodEnd();
    classes.AddMethod<TDestructor>(string, "destructor", destructor);
    array = classes.Make("Array", {"_x"}, object);
    CoreClasses() = KernelClasses{object, string, array, array->Members().NameCount() - 1};
  }
  void TearDown() override {
    for (TProcess* p : processes) TProcess::Free(p);
    for (TValue& held : holds) Release(held);
    // Finalise every string still in the pool, so that their bodies are freed.
    for (Ref block : string->Pool()) {
      TfObject* s = ObjectFromRef(block);
      if (s->refCount >= 0) DestroyObject(s);
    }
    // The sink speaks to this fixture, which goes before the test's kernel.
    tools::ResetLogSink();
  }

  TValue NewObjectValue(TRTTI* cls) { return TValue::Make(vtObject, RefOfObject(NewInstance(cls))); }

  // Keeps one count on an object until the end of the test.
  TValue Hold(TfObject* object) {
    holds.push_back(TValue::Make(vtObject, RefOfObject(object)));
    Retain(holds.back());
    return holds.back();
  }

  // A process for `self`'s method (empty: the class body), freed at the end.
  TProcess* Start(const TValue& self, std::vector<TValue> args = {}, const char* method = "") {
    TProcess* p = TProcess::Create(self, args, method);
    processes.push_back(p);
    return p;
  }

  // Runs `code` as the class body of a fresh object and answers the value
  // left on top of the stack when it halts.
  TValue RunBody(Assembler& code) {
    TRTTI* cls = classes.Make("Body" + std::to_string(counter++), {"m"}, object);
    classes.SetBody(cls, code);
    TProcess* p = Start(NewObjectValue(cls));
    vorda::Run(p, 0);
    if (p->Released) return TValue::Error(-1);
    return *p->SP;
  }

  Classes classes;
  TRTTI* object = nullptr;
  TRTTI* string = nullptr;
  TRTTI* array = nullptr;
  std::vector<TProcess*> processes;
  std::vector<TValue> holds;
  std::vector<std::string> printed, reported, boxes;
  int counter = 0;
};

}  // namespace vorda::test
