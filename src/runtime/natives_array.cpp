// Array natives: the element list an Array object keeps in its member `_x`,
// passed as the first argument. Indexes outside the list raise; a first
// argument that is not an element list makes a native do nothing.
#include "runtime/core_natives.h"
#include "runtime/element_list.h"
#include "runtime/native_interface.h"
#include "runtime/runtime_error.h"
#include "tools/messages.h"

namespace vorda::natives {
namespace {

// Only a native value resolves to a list; for any other tag this gives nullptr and the natives
// below return without effect.
TList* ListOf(const TValue& v) { return v.tag == vtNative ? ResolveHandleAs<TList>(v.payload) : nullptr; }

// Raises unless 0 <= index < limit.
void CheckIndex(int32_t index, int32_t limit) {
  if (index < 0 || index >= limit)
    RaiseRuntimeError(tools::Translate("List index out of bounds (") + std::to_string(index) + ")");
}

}  // namespace

void ListInit(TValue* p, int32_t, int32_t) { SetNative(*p, new TList()); }

void ListAdd(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  if (TList* list = ListOf(Arg(p, 1))) list->Add(Arg(p, 2));
}

void ListInsert(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  int32_t index = AsInt(Arg(p, 2));
  // The limit is Count() + 1 so that inserting at Count() appends: with 3 elements, indexes 0 to 3
  // pass.
  CheckIndex(index, list->Count() + 1);
  list->Insert(index, Arg(p, 3));
}

void ListGet(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  int32_t index = AsInt(Arg(p, 2));
  CheckIndex(index, list->Count());
  // The result takes the element by Assign, so the element also stays in the list.
  Assign(*p, &list->Box(index));
}

void ListSet(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  int32_t index = AsInt(Arg(p, 2));
  CheckIndex(index, list->Count());
  Assign(list->Box(index), &Arg(p, 3));
}

void ListSize(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  // The size is answered as a float, not an int.
  if (TList* list = ListOf(Arg(p, 1))) SetFloat(*p, static_cast<float>(list->Count()));
}

void ListFree(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  // Each element's count is released before the list itself is deleted.
  list->ReleaseAll();
  delete list;
}

void ListDelete(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  int32_t index = AsInt(Arg(p, 2));
  CheckIndex(index, list->Count());
  // The result slot is written directly below, not through Assign, so its old value is released
  // first.
  Release(*p);
  *p = list->Remove(index);  // the box's count moves into the result
}

void ListIndexOf(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  const TValue& wanted = Arg(p, 2);
  int32_t found = -1;
  for (int32_t i = 0, n = list->Count(); i < n && found < 0; ++i)
    if (CompareValues(list->Box(i), wanted) == 0.0f) found = i;
  SetInt(*p, found);
}

void ListLightIndexOf(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  const TValue& wanted = Arg(p, 2);
  int32_t found = -1;
  for (int32_t i = 0, n = list->Count(); i < n && found < 0; ++i) {
    const TValue& box = list->Box(i);
    // Identity only: same tag and same payload, with no comparison of contents.
    if (box.tag == wanted.tag && box.payload == wanted.payload) found = i;
  }
  SetInt(*p, found);
}

void ListPack(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TList* list = ListOf(Arg(p, 1));
  if (!list) return;
  for (int32_t i = list->Count() - 1; i >= 0; --i)
    if (ToInt(list->Box(i)) == 0) Release(list->Remove(i));
}

}  // namespace vorda::natives
