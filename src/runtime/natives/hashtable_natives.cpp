// Hashtable natives: the native table a HashTable or LightHashTable object
// keeps, passed as the first argument. A first argument that is not a live
// table makes a native do nothing.
#include "runtime/natives/core_natives.h"
#include "runtime/natives/hashtable.h"
#include "runtime/native_interface.h"

namespace vorda::natives {
namespace {

// Answers the table only when the value is tagged vtNative and ResolveHandleAs turns its payload
// into a hashtable; otherwise nullptr, and each native below then returns without touching the
// result slot *p. Because it resolves to the base class, every native works the same for a
// HashTable or a LightHashTable.
TAbstractHashtable* TableOf(const TValue& v) {
  return v.tag == vtNative ? ResolveHandleAs<TAbstractHashtable>(v.payload) : nullptr;
}

}  // namespace

void HashGet(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  TAbstractHashtable* table = TableOf(Arg(p, 1));
  if (!table) return;
  // Argument 1 is the table and argument 2 the key; a found value is assigned into the result
  // slot, and an absent key gives null.
  if (TValue* value = table->GetValue(Arg(p, 2)))
    Assign(*p, value);
  else
    SetResultNull(p);
}

void HashPut(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  if (TAbstractHashtable* table = TableOf(Arg(p, 1))) table->PutEntry(Arg(p, 2), Arg(p, 3));
}

void HashStartFind(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TAbstractHashtable* table = TableOf(Arg(p, 1))) table->StartKeys();
}

void HashHasNext(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TAbstractHashtable* table = TableOf(Arg(p, 1))) SetInt(*p, table->HasNextKey() ? 1 : 0);
}

void HashNextKey(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TAbstractHashtable* table = TableOf(Arg(p, 1));
  if (!table) return;
  // NextKey hands back the current entry and then advances, so StartKeys must come first; past the
  // last entry the result is null.
  if (const TAbstractHashtable::Entry* entry = table->NextKey())
    Assign(*p, &entry->key);
  else
    SetResultNull(p);
}

void HashRemove(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  // RemoveEntry writes straight into the result slot: the removed value, or null when the key is
  // absent.
  if (TAbstractHashtable* table = TableOf(Arg(p, 1))) table->RemoveEntry(Arg(p, 2), *p);
}

void HashSize(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  if (TAbstractHashtable* table = TableOf(Arg(p, 1))) SetInt(*p, table->EntryCount());
}

void HashDestroy(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  // Deleting through the base pointer runs the virtual destructor, which releases every entry's
  // key and value; a null TableOf result makes this a no-op.
  delete TableOf(Arg(p, 1));
}

void HashtableInit(TValue* p, int32_t, int32_t) { SetNative(*p, new THashtable()); }

void LightHashtableInit(TValue* p, int32_t, int32_t) { SetNative(*p, new TLightHashtable()); }

}  // namespace vorda::natives
