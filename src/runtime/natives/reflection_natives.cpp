// Reflection natives of the root class: class names, instances by class
// name, members by index and by name, object handles and reference counts,
// native objects by handle number, value kinds. Numbers that name nothing
// live (a member index out of range, a stale or made-up handle) answer null
// or 0; nothing is read from memory before it is known to be a live object.
#include <algorithm>

#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/natives/core_natives.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/native_interface.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORDA_REFLECTION_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORDA_REFLECTION_ASAN 1
#endif
#endif
#ifdef VORDA_REFLECTION_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace vorda::natives {
namespace {

int32_t MemberCount(const TfObject* object) { return object->Class()->Members().NameCount(); }

// Member i of the receiver when the receiver is an object that has it.
TValue* MemberAt(TValue* p, int32_t index) {
  TfObject* self = ObjectOf(*p);
  if (!self || index < 0 || index >= MemberCount(self)) return nullptr;
  return &self->Member(index);
}

// The live object whose handle is `handle`, or nullptr. The header is read
// only once it lies in arena memory handed out, and the object counts only
// when its class's pool holds the block.
TfObject* LiveObjectOfHandle(uint32_t handle) {
  if (handle == 0) return nullptr;
  TfObject* object = ObjectFromRef(handle);
  const char* first = reinterpret_cast<const char*>(object);
  if (!ValueArena::Contains(first) || !ValueArena::Contains(first + sizeof(TfObject) - 1)) return nullptr;
#ifdef VORDA_REFLECTION_ASAN
  // Freed blocks and red zones are poisoned: such a handle names no object.
  if (__asan_region_is_poisoned(const_cast<char*>(first), sizeof(TfObject))) return nullptr;
#endif
  if (object->refCount < 0) return nullptr;
  TRTTI* cls = ResolveHandleAs<TRTTI>(object->cls);
  if (!cls) return nullptr;
  const std::vector<Ref>& pool = cls->Pool();
  return std::find(pool.begin(), pool.end(), handle) != pool.end() ? object : nullptr;
}

}  // namespace

void GetClassName(TValue* p, int32_t, int32_t) {
  if (TfObject* self = ObjectOf(*p)) SetText(p, self->Class()->Name());
}

void GetParentClassName(TValue* p, int32_t, int32_t) {
  TfObject* self = ObjectOf(*p);
  if (!self) return;
  const TRTTI* parent = self->Class()->superclass;
  SetText(p, parent ? parent->Name() : std::string());
}

// 1 when the receiver's class is the class named by the argument or extends
// it (a class not loaded answers 0): "is" for a class known only by name.
void IsKindOfName(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* self = ObjectOf(*p);
  const TRTTI* cls = self ? FindClassByName(ToText(Arg(p, 1))) : nullptr;
  SetInt(*p, cls && self->Class()->IsSubclassOf(cls) ? 1 : 0);
}

void NewInstanceByName(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TRTTI* cls = FindClassByName(ToText(Arg(p, 1)));
  if (cls)
    SetObject(*p, NewInstance(cls));
  else
    SetInt(*p, 0);
}

void ClearAllValues(TValue* p, int32_t, int32_t) {
  TfObject* self = ObjectOf(*p);
  if (!self) return;
  for (int32_t i = 0, n = MemberCount(self); i < n; ++i) SetInt(self->Member(i), 0);
  if (self->Class() == CoreClasses().string) NoteStringTextsChanged();
}

void TObject(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  NativeObject* native = ResolveHandle(static_cast<Handle>(AsInt(Arg(p, 1))));
  if (native && TfString::MatchesKind(native->Kind())) NoteStringBodyEscaped();
  SetResultNative(p, native);
}

void NativeIs(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* self = ObjectOf(*p);
  const TValue& classValue = Arg(p, 1);
  TRTTI* cls = classValue.tag == vtNative ? ResolveHandleAs<TRTTI>(classValue.payload) : nullptr;
  SetInt(*p, self && cls && self->Class()->IsSubclassOf(cls) ? 1 : 0);
}

void RefCount(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* object = LiveObjectOfHandle(static_cast<uint32_t>(AsInt(Arg(p, 1))));
  SetInt(*p, object ? object->refCount : 0);
}

void ObjHandle(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* object = ObjectOf(Arg(p, 1));
  SetInt(*p, object ? static_cast<int32_t>(ObjectHandle(object)) : 0);
}

void GetValueByIndex(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TValue* member = MemberAt(p, AsInt(Arg(p, 1)))) {
    if (ObjectOf(*p)->Class() == CoreClasses().string) NoteStringBodyEscaped();
    Assign(*p, member);
  } else
    SetResultNull(p);
}

void SetValueByIndex(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  if (TValue* member = MemberAt(p, AsInt(Arg(p, 1)))) {
    Assign(*member, &Arg(p, 2));
    if (ObjectOf(*p)->Class() == CoreClasses().string) NoteStringTextsChanged();
  } else {
    SetResultNull(p);
  }
}

void GetValueCount(TValue* p, int32_t, int32_t) {
  TfObject* self = ObjectOf(*p);
  SetInt(*p, self ? MemberCount(self) : 0);
}

void GetValueName(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* self = ObjectOf(*p);
  int32_t index = AsInt(Arg(p, 1));
  if (self && index >= 0 && index < MemberCount(self))
    SetText(p, self->Class()->Members().NameAt(index));
  else
    SetResultNull(p);
}

void GetValueIndex(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* self = ObjectOf(*p);
  int32_t hint = 0;
  int32_t index = self ? self->Class()->Members().FindSymbol(Intern(ToText(Arg(p, 1))), hint) : -1;
  SetInt(*p, index);
}

void IsInt(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, Arg(p, 1).tag == vtInt ? 1 : 0);
}

void IsFloat(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, Arg(p, 1).tag == vtFloat ? 1 : 0);
}

}  // namespace vorda::natives
