/*
 * Tables that map each script-visible native name to its C++ routine, one table per declaring
 * class, wrapped with the class name in a NativeGroup. Start-up takes a group from one of the
 * accessors and passes it with its class to BindNativeGroup, which offers every entry to the class
 * in turn. FindNative looks up a single routine by name within one group. The groups live at
 * namespace scope and are never modified.
 */
#include "runtime/natives/native_groups.h"

#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/natives/core_natives.h"

namespace vorda {
namespace {

using namespace natives;

// The root class's natives. This includes the math natives of math_natives.cpp, such as "sin" and
// "valueOf", which take their arguments from p like the others. FindNative returns the first
// matching name, so a repeated name would hide every later entry with that name.
constexpr NativeEntry kObject[] = {
    {"print", Print},
    {"suspend", Suspend},
    {"currentProcess", CurrentProcess},
    {"getGlobal", GetGlobal},
    {"setGlobal", SetGlobal},
    {"_getClassName", GetClassName},
    {"_getParentClassName", GetParentClassName},
    {"_newInstance", NewInstanceByName},
    {"_n_clearAllValues", ClearAllValues},
    {"TObject", TObject},
    {"native_is", NativeIs},
    {"_n_isKindOf", IsKindOfName},
    {"native_gc_mark", NativeGcMark},
    {"_n_refcount", RefCount},
    {"_n_objhandle", ObjHandle},
    {"breakExec", BreakExec},
    {"currentFunc", CurrentFunc},
    {"_n_refresh", Refresh},
    {"_n_errorValue", ErrorValue},
    {"getTime", GetTime},
    {"_n_randomize", Randomize},
    {"rnd", Rnd},
    {"sin", Sin},
    {"cos", Cos},
    {"angle", Angle},
    {"dist", Dist},
    {"trunc", Trunc},
    {"floor", Floor},
    {"sqrt", Sqrt},
    {"valueOf", ValueOf},
    {"_n_initResource", InitResource},
    {"_n_getResource", GetResource},
    {"_inspect", Inspect},
    {"_dynamicInspect", DynamicInspect},
    {"_n_getValueByIndex", GetValueByIndex},
    {"_n_setValueByIndex", SetValueByIndex},
    {"_n_getValueCount", GetValueCount},
    {"_n_getValueName", GetValueName},
    {"_n_getValueIndex", GetValueIndex},
    {"isInt", IsInt},
    {"isFloat", IsFloat},
};

constexpr NativeEntry kArray[] = {
    {"native_init", ListInit},
    {"native_add", ListAdd},
    {"_n_insert", ListInsert},
    {"native_get", ListGet},
    {"native_set", ListSet},
    {"native_size", ListSize},
    {"native_free", ListFree},
    {"native_delete", ListDelete},
    {"native_indexof", ListIndexOf},
    {"native_lightindexof", ListLightIndexOf},
    {"_n_pack", ListPack},
};

constexpr NativeEntry kProcess[] = {
    {"native_init", ProcessInit},       {"native_exec", ProcessExec}, {"native_suspend", ProcessSuspend},
    {"native_halted", ProcessHalted},   {"native_free", ProcessFree}, {"native_kill", ProcessKill},
    {"native_proc_mark", ProcessMark},
};

constexpr NativeEntry kString[] = {
    {"_free_body", FreeBody},       {"native_init", StringInit},   {"native_strcat", StringConcat},
    {"native_substring", Substring}, {"_n_wsubstring", WideSubstring}, {"native_length", Length},
    {"_n_wlength", WideLength},     {"native_charAt", CharAt},     {"_n_split", Split},
};

// Natives shared by HashTable and LightHashTable; each one takes the table as its first argument.
constexpr NativeEntry kAbstractHashtable[] = {
    {"_n_get", HashGet},         {"_n_put", HashPut},       {"_n_startFind", HashStartFind},
    {"_n_hasNext", HashHasNext}, {"_n_nextKey", HashNextKey}, {"_n_remove", HashRemove},
    {"_n_size", HashSize},       {"_n_destroy", HashDestroy},
};

// Both groups use the name "_n_init", so the class a group is bound to decides whether its init
// makes a THashtable or a TLightHashtable.
constexpr NativeEntry kHashtable[] = {{"_n_init", HashtableInit}};
constexpr NativeEntry kLightHashtable[] = {{"_n_init", LightHashtableInit}};

// The first four class names are qualified with "classes.lang." and the hashtable ones are bare.
// Each must match the name start-up looks the class up by.
constexpr NativeGroup kObjectGroup{"classes.lang.Object", kObject};
constexpr NativeGroup kArrayGroup{"classes.lang.Array", kArray};
constexpr NativeGroup kProcessGroup{"classes.lang.Process", kProcess};
constexpr NativeGroup kStringGroup{"classes.lang.String", kString};
constexpr NativeGroup kAbstractHashtableGroup{"AbstractHashTable", kAbstractHashtable};
constexpr NativeGroup kHashtableGroup{"HashTable", kHashtable};
constexpr NativeGroup kLightHashtableGroup{"LightHashTable", kLightHashtable};

}  // namespace

// Each accessor returns a reference to a namespace-scope constant, so the reference stays valid
// for the whole run.
const NativeGroup& ObjectNatives() { return kObjectGroup; }
const NativeGroup& ArrayNatives() { return kArrayGroup; }
const NativeGroup& ProcessNatives() { return kProcessGroup; }
const NativeGroup& StringNatives() { return kStringGroup; }
const NativeGroup& AbstractHashtableNatives() { return kAbstractHashtableGroup; }
const NativeGroup& HashtableNatives() { return kHashtableGroup; }
const NativeGroup& LightHashtableNatives() { return kLightHashtableGroup; }

// A linear scan comparing names with strcmp, so the match is exact and case-sensitive. A name
// absent from the group gives nullptr.
NativeRoutine FindNative(const NativeGroup& group, const char* name) {
  for (const NativeEntry& entry : group.natives)
    if (std::strcmp(entry.name, name) == 0) return entry.routine;
  return nullptr;
}

// Counts only the entries for which cls.BindNative reports success. For example, binding
// kHashtable to a class that declares "_n_init" answers 1, and a class without it answers 0; the
// count alone does not say which names failed.
int BindNativeGroup(TRTTI& cls, const NativeGroup& group) {
  int bound = 0;
  for (const NativeEntry& entry : group.natives)
    if (cls.BindNative(entry.name, entry.routine)) ++bound;
  return bound;
}

}  // namespace vorda
