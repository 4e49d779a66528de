// The core natives grouped by the class that declares them, so that start-up
// can look each class up and bind its group.
#pragma once

#include <span>

#include "runtime/native_routine.h"

namespace vorda {

class TRTTI;

struct NativeEntry {
  const char* name;
  NativeRoutine routine;
};

struct NativeGroup {
  const char* className;
  std::span<const NativeEntry> natives;
};

const NativeGroup& ObjectNatives();            // "classes.lang.Object"
const NativeGroup& ArrayNatives();             // "classes.lang.Array"
const NativeGroup& ProcessNatives();           // "classes.lang.Process"
const NativeGroup& StringNatives();            // "classes.lang.String"
const NativeGroup& AbstractHashtableNatives(); // "AbstractHashTable"
const NativeGroup& HashtableNatives();         // "HashTable"
const NativeGroup& LightHashtableNatives();    // "LightHashTable"

// The routine of a name in a group (names compare exactly), or nullptr.
NativeRoutine FindNative(const NativeGroup& group, const char* name);

// Binds every entry of the group to the class's native method of that name;
// answers how many were bound (a missing one is shown by the class).
int BindNativeGroup(TRTTI& cls, const NativeGroup& group);

}  // namespace vorda
