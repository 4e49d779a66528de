#include "resources/resource_natives.h"

#include "resources/custom_resource.h"
#include "resources/generator.h"
#include "resources/page_files.h"
#include "resources/project_manager.h"
#include "resources/resource_list.h"
#include "runtime/element_list.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {

// A resource argument is the resource as a native value.
TResource* ResourceOf(const TValue& value) { return dynamic_cast<TResource*>(NativeOf(value)); }
TGenerator* GeneratorOf(const TValue& value) { return dynamic_cast<TGenerator*>(NativeOf(value)); }

// ---- classes.lang.Object ----

void GetPageHashCode(TValue* p, int32_t, int32_t) { SetInt(*p, static_cast<int32_t>(PageHash(CurrentPagePath()))); }

// (generator, name, value): the field value as source text.
void SetGenAttr(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  if (TGenerator* generator = GeneratorOf(Arg(p, 1))) generator->SetFieldValue(ToText(Arg(p, 2)), ToLiteral(Arg(p, 3)));
}

// ---- classes.game.Char ----

// (generator, name, value): the field value as plain text.
void ChangeAttr(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  TGenerator* generator = GeneratorOf(Arg(p, 1));
  if (!generator) RaiseRuntimeError("invalid generator at chattr");
  generator->SetFieldValue(ToText(Arg(p, 2)), ToText(Arg(p, 3)));
}

// ---- ProjectManager ----

void OnSet(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TPrjManager::Instance().SetParam(ToText(Arg(p, 1)), ToText(Arg(p, 2)));
}

void OnGet(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetText(p, TPrjManager::Instance().GetParam(ToText(Arg(p, 1))));
}

void CurrentPageName(TValue* p, int32_t, int32_t) { SetText(p, TPrjManager::Instance().CurrentPageName()); }

// ---- classes.customres.CustomResource ----

// A text of the resource argument, or 0 when the argument is no resource.
template <class Text>
void AnswerResourceText(TValue* p, int32_t argc, Text text) {
  if (argc < 1) return;
  if (TResource* resource = ResourceOf(Arg(p, 1)))
    SetText(p, text(*resource));
  else
    SetInt(*p, 0);
}

void GetName(TValue* p, int32_t argc, int32_t) {
  AnswerResourceText(p, argc, [](TResource& resource) { return resource.name; });
}
void GetURL(TValue* p, int32_t argc, int32_t) {
  AnswerResourceText(p, argc, [](TResource& resource) { return resource.sourcePath; });
}
void GetFullPath(TValue* p, int32_t argc, int32_t) {
  AnswerResourceText(p, argc, [](TResource& resource) { return FullName(&resource); });
}

// ---- BuiltInResource ----

// A new Array of the list's children (as native values); null for a leaf.
void GetSubRes(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  auto* list = dynamic_cast<TResourceList*>(ResourceOf(Arg(p, 1)));
  if (!list) {
    SetResultNull(p);
    return;
  }
  auto* children = new TList();
  for (int32_t i = 0; i < list->ChildCount(); ++i) children->Add(TValue::Native(list->ChildAt(i)->GetHandle()));
  SetGlobal("$_1", TValue::Native(children->GetHandle()));
  if (EvaluateSource("$_2=new Array();$_2._setBody($_1);"))
    Assign(*p, GlobalSlot("$_2"));
  else
    SetResultNull(p);
}

// The object made for a custom resource; null for other resources.
void GetCustomRes(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (auto* custom = dynamic_cast<TCustomResource*>(ResourceOf(Arg(p, 1))))
    Assign(*p, &custom->ScriptObject());
  else
    SetResultNull(p);
}

// Changing the tree from scripts is not offered.
void DoesNothing(TValue*, int32_t, int32_t) {}

constexpr NativeEntry kObject[] = {{"getPageHashCode", GetPageHashCode}, {"_n_setGenAttr", SetGenAttr}};
constexpr NativeEntry kChar[] = {{"_changeAttr", ChangeAttr}};
constexpr NativeEntry kProjectManager[] = {
    {"_n_onSet", OnSet}, {"_n_onGet", OnGet}, {"_n_currentPageName", CurrentPageName}};
constexpr NativeEntry kCustomResource[] = {
    {"_n_getName", GetName}, {"_n_getURL", GetURL}, {"_n_getFullPath", GetFullPath}};
constexpr NativeEntry kBuiltInResource[] = {
    {"_n_getSubRes", GetSubRes},   {"_n_getCustomRes", GetCustomRes}, {"_n_addSubRes", DoesNothing},
    {"_n_delSubRes", DoesNothing}, {"_n_onInit", DoesNothing},        {"_n_save", DoesNothing},
};

constexpr NativeGroup kObjectGroup{"classes.lang.Object", kObject};
constexpr NativeGroup kCharGroup{"classes.game.Char", kChar};
constexpr NativeGroup kProjectManagerGroup{"ProjectManager", kProjectManager};
constexpr NativeGroup kCustomResourceGroup{"classes.customres.CustomResource", kCustomResource};
constexpr NativeGroup kBuiltInResourceGroup{"BuiltInResource", kBuiltInResource};

}  // namespace

const NativeGroup& ResourceObjectNatives() { return kObjectGroup; }
const NativeGroup& CharNatives() { return kCharGroup; }
const NativeGroup& ProjectManagerNatives() { return kProjectManagerGroup; }
const NativeGroup& CustomResourceNatives() { return kCustomResourceGroup; }
const NativeGroup& BuiltInResourceNatives() { return kBuiltInResourceGroup; }

}  // namespace vorda
