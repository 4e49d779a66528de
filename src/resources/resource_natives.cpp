#include "resources/resource_natives.h"

#include "resources/cmml_natives.h"
#include "resources/custom_resource.h"
#include "resources/generator.h"
#include "resources/page_files.h"
#include "resources/project_manager.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/element_list.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/objects.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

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

// A resource as scripts pass it: the resource as a native value, or an
// object that holds one (a BuiltInResource's "_resource", a custom
// resource's "_generator"); nullptr for anything else.
TResource* ResourceArgument(const TValue& value) {
  if (TResource* resource = ResourceOf(value)) return resource;
  TfObject* object = ObjectOf(value);
  if (!object) return nullptr;
  for (const char* field : {"_resource", "_generator"})
    if (TValue* slot = MemberSlot(object, field))
      if (TResource* resource = ResourceOf(*slot)) return resource;
  return nullptr;
}

// (list, item): a new child of the list made from a CMML node (or a CMML
// object) or from tag text, with the current base directory; answers it as
// a native value, or null when the list is no list or the item makes no
// resource. The child is not initialised: "_n_onInit" does that.
void AddSubRes(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  auto* list = dynamic_cast<TResourceList*>(ResourceArgument(Arg(p, 1)));
  TResource* child = nullptr;
  if (list) {
    const TValue& item = Arg(p, 2);
    TSGML* node = CmmlNodeOf(item);
    if (!node)
      if (TfObject* object = ObjectOf(item))
        if (TValue* slot = MemberSlot(object, "_node")) node = CmmlNodeOf(*slot);
    try {
      if (node)
        child = MakeResource(*node, BaseDirectory());
      else if (const std::string* text = StringObjectText(item))
        child = ParseTagText(*text);
    } catch (const EInOutError&) {
      child = nullptr;  // the missing file was reported
    }
  }
  if (child) {
    list->Add(child);
    SetNative(*p, child);
  } else {
    SetResultNull(p);
  }
}

// Refuses (a run-time error) to free a class that still has objects, also
// one deep in a list: freeing it would leave them without their class.
class RemovableCheck final : public TResourceIterator {
 public:
  void Visit(TResource* resource) override { resource->CheckRemovable(); }
};

// (list, child): frees a child of the list, the child given as a resource
// or by name; answers 1 when one was freed, 0 when the list has no such
// child.
void DelSubRes(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  auto* list = dynamic_cast<TResourceList*>(ResourceArgument(Arg(p, 1)));
  TResource* child = nullptr;
  if (list) {
    if (const std::string* name = StringObjectText(Arg(p, 2)))
      child = list->Find(*name);
    else
      child = ResourceArgument(Arg(p, 2));
  }
  if (!child || child->parent != list) {
    SetInt(*p, 0);
    return;
  }
  RemovableCheck check;
  child->ForEach(check);
  list->Remove(child);
  SetInt(*p, 1);
}

// (resource): initialises the resource and everything below it (classes
// compile, custom resources answer "onInit") as loading a page does;
// answers 1 when done, 0 when it failed (after the report).
void OnInit(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TResource* resource = ResourceArgument(Arg(p, 1));
  bool done = false;
  if (resource) {
    try {
      done = resource->Initialize();
    } catch (const ERuntimeError& error) {
      tools::ReportError(error.what(), nullptr, false);
    }
  }
  SetInt(*p, done ? 1 : 0);
}

// (list): writes a resource list read from a file of its own back into that
// file (the new text is written beside it and renamed over it); answers 1
// when written. The kernel's own tree and a list without a file are not
// saved.
void Save(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  auto* list = dynamic_cast<TResourceList*>(ResourceArgument(Arg(p, 1)));
  bool saved = false;
  if (list && list != RootResource())
    saved = SaveResource(*list);
  else if (TResource* other = ResourceArgument(Arg(p, 1)))
    tools::ReportError(FullName(other) + tools::Translate(" Cannot be saved."), nullptr, false);
  SetInt(*p, saved ? 1 : 0);
}

constexpr NativeEntry kObject[] = {{"getPageHashCode", GetPageHashCode}, {"_n_setGenAttr", SetGenAttr}};
constexpr NativeEntry kChar[] = {{"_changeAttr", ChangeAttr}};
constexpr NativeEntry kProjectManager[] = {
    {"_n_onSet", OnSet}, {"_n_onGet", OnGet}, {"_n_currentPageName", CurrentPageName}};
constexpr NativeEntry kCustomResource[] = {
    {"_n_getName", GetName}, {"_n_getURL", GetURL}, {"_n_getFullPath", GetFullPath}};
constexpr NativeEntry kBuiltInResource[] = {
    {"_n_getSubRes", GetSubRes}, {"_n_getCustomRes", GetCustomRes}, {"_n_addSubRes", AddSubRes},
    {"_n_delSubRes", DelSubRes}, {"_n_onInit", OnInit},             {"_n_save", Save},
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
