// A small kernel for compiler tests: a resource tree holding the classes
// Object, String and Array compiled from source, "usrglobal", a recording
// "print" native, and helpers to compile classes and evaluate texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/source_evaluation.h"
#include "resources/class_sources.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/element_list.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/native_interface.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"
#include "tools/report/system_log.h"

namespace vorda::test {

class ScriptTest : public ::testing::Test {
 protected:
  static inline std::vector<std::string>* printedLines = nullptr;

  static void Print(TValue* p, int32_t argc, int32_t) {
    if (argc >= 1 && printedLines) printedLines->push_back(ToText(p[-1]));
  }
  static void FreeBody(TValue* p, int32_t argc, int32_t) {
    if (argc >= 1 && p[-1].tag == vtNative) delete ResolveHandleAs<TfString>(p[-1].payload);
  }
  static void FreeList(TValue* p, int32_t argc, int32_t) {
    if (argc < 1 || p[-1].tag != vtNative) return;
    if (TList* list = ResolveHandleAs<TList>(p[-1].payload)) {
      list->ReleaseAll();
      delete list;
    }
  }
  // makeList(a, b, ...): a new Array holding the arguments.
  static void MakeList(TValue* p, int32_t argc, int32_t) {
    auto* list = new TList();
    for (int32_t i = 1; i <= argc; ++i) list->Add(p[-i]);
    TfObject* array = NewInstance(CoreClasses().array);
    SetNative(array->Member(CoreClasses().arrayListIndex), list);
    SetObject(*p, array);
  }

  void SetUp() override {
    tools::SetLogSink({[this](std::string_view l) { logged.emplace_back(l); },
                       [this](std::string_view r) { reported.emplace_back(r); },
                       [this](std::string_view m) { boxes.emplace_back(m); }});
    printedLines = &printed;
    ClearLastReportedMessage();
    InstallResourceServices();
    InstallCompiler();
    root.reset(static_cast<TResourceList*>(ParseTagText(
        "<resourcelist name=\"kernel\"><resourcelist name=\"usrglobal\"></resourcelist>"
        "<resourcelist name=\"classes\"><resourcelist name=\"lang\">"
        "<class name=\"Object\"/><class name=\"String\"/><class name=\"Array\"/>"
        "</resourcelist></resourcelist>"
        "<resourcelist name=\"usr\"></resourcelist></resourcelist>")));
    SetRootResource(root.get());
    object = Compile("classes.lang.Object", objectSource);
    object->BindNative("print", &Print);
    object->BindNative("makeList", &MakeList);
    string = Compile("classes.lang.String",
                     "extends classes.lang.Object; native _free_body; destructor free() { _free_body(_body); }");
    string->BindNative("_free_body", &FreeBody);
    array = Compile("classes.lang.Array",
                    "extends Object; native _freeList; function _setBody(l) { _x = l; } destructor free() { _freeList(_x); }");
    array->BindNative("_freeList", &FreeList);
    int32_t hint = 0;
    CoreClasses() = KernelClasses{object, string, array, array->Members().FindSymbol(Intern("_x"), hint)};
  }

  void TearDown() override {
    // Finalise the strings still held, so that their bodies are freed.
    if (root) root->ReleaseValues();
    SetRootResource(nullptr);
    root.reset();
    // The sink speaks to this fixture, which goes before the test's kernel.
    printedLines = nullptr;
    tools::ResetLogSink();
  }

  // Compiles `source` as the class of that dotted name (made in "usr" when
  // it does not exist yet).
  TRTTI* Compile(const std::string& dottedName, const std::string& source) {
    auto* cls = FindClass(dottedName);
    if (!cls) {
      cls = static_cast<TRTTI*>(ParseTagText("<class name=\"" + LastName(dottedName) + "\"/>"));
      FindList(ParentName(dottedName).empty() ? "usr" : ParentName(dottedName))->Add(cls);
    }
    cls->Reset();
    EXPECT_FALSE(compiler::CompileClass(*cls, source, true)) << source << "\n" << Reports();
    return cls;
  }

  // Evaluates a text; answers the result code.
  int Eval(const std::string& text) { return compiler::EvaluateText(text, true); }

  // The text of a global variable's value.
  std::string Global(const std::string& name) {
    TResource* global = root->Lookup(name);
    return global && global->ValueRef() ? ToText(*global->ValueRef()) : "<none>";
  }

  std::string Reports() const {
    std::string all;
    for (const auto& r : reported) all += r + "\n";
    return all;
  }

  // The root class's source; a fixture that needs more of it (keeping
  // these two natives) sets it before SetUp.
  std::string objectSource = "native print; native makeList;";

  std::unique_ptr<TResourceList> root;
  TRTTI* object = nullptr;
  TRTTI* string = nullptr;
  TRTTI* array = nullptr;
  std::vector<std::string> printed, logged, reported, boxes;
};

}  // namespace vorda::test
