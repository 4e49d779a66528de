// Array natives: the element list an Array object keeps in its member `_x`,
// passed as the first argument. Indexes outside the list raise; a first
// argument that is not an element list makes a native do nothing.
#include "runtime/natives/core_natives.h"
#include "runtime/element_list.h"
#include "runtime/native_interface.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda::natives {
namespace {

TList* ListOf(const TValue& v) { return v.tag == vtNative ? ResolveHandleAs<TList>(v.payload) : nullptr; }

// The element list of argument 1 when the native got at least `needed`
// arguments and that one is a list; else nullptr (the native does nothing).
TList* ListArgument(TValue* p, int32_t argc, int32_t needed) { return argc < needed ? nullptr : ListOf(Arg(p, 1)); }

// Argument 2 as an index; raises unless 0 <= index < limit.
int32_t IndexArgument(TValue* p, int32_t limit) {
  int32_t index = AsInt(Arg(p, 2));
  if (index < 0 || index >= limit)
    RaiseRuntimeError(tools::Translate("List index out of bounds (") + std::to_string(index) + ")");
  return index;
}

// The first index whose box `matches`, or -1.
template <class Matches>
int32_t FirstIndex(TList& list, Matches matches) {
  for (int32_t i = 0, n = list.Count(); i < n; ++i)
    if (matches(list.Box(i))) return i;
  return -1;
}

}  // namespace

void ListInit(TValue* p, int32_t, int32_t) { SetNative(*p, new TList()); }

void ListAdd(TValue* p, int32_t argc, int32_t) {
  if (TList* list = ListArgument(p, argc, 2)) list->Add(Arg(p, 2));
}

void ListInsert(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 3);
  if (!list) return;
  int32_t index = IndexArgument(p, list->Count() + 1);
  list->Insert(index, Arg(p, 3));
}

void ListGet(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 2);
  if (!list) return;
  Assign(*p, &list->Box(IndexArgument(p, list->Count())));
}

void ListSet(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 3);
  if (!list) return;
  Assign(list->Box(IndexArgument(p, list->Count())), &Arg(p, 3));
}

void ListSize(TValue* p, int32_t argc, int32_t) {
  if (TList* list = ListArgument(p, argc, 1)) SetFloat(*p, static_cast<float>(list->Count()));
}

void ListFree(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 1);
  if (!list) return;
  list->ReleaseAll();
  delete list;
}

void ListDelete(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 2);
  if (!list) return;
  int32_t index = IndexArgument(p, list->Count());
  Release(*p);
  *p = list->Remove(index);  // the box's count moves into the result
}

void ListIndexOf(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 2);
  if (!list) return;
  const TValue& wanted = Arg(p, 2);
  SetInt(*p, FirstIndex(*list, [&](const TValue& box) { return CompareValues(box, wanted) == 0.0f; }));
}

void ListLightIndexOf(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 2);
  if (!list) return;
  const TValue& wanted = Arg(p, 2);
  SetInt(*p, FirstIndex(*list, [&](const TValue& box) { return box.tag == wanted.tag && box.payload == wanted.payload; }));
}

void ListPack(TValue* p, int32_t argc, int32_t) {
  TList* list = ListArgument(p, argc, 2);
  if (!list) return;
  for (int32_t i = list->Count() - 1; i >= 0; --i)
    if (ToInt(list->Box(i)) == 0) Release(list->Remove(i));
}

}  // namespace vorda::natives
