// The routines behind the native methods of the core classes: the root
// class (general, reflection, maths and the stand-ins for subsystems that are
// not built yet), Array, Process, String and the hashtable classes. Each follows
// the native calling convention (native_routine.h). Start-up binds them by
// name through the groups of native_groups.h.
#pragma once

#include <cstdint>

#include "runtime/value.h"

namespace vorda::natives {

#define VORDA_NATIVE(name) void name(TValue* p, int32_t argc, int32_t reserved)

// ---- root class: general (object_natives.cpp) ----
VORDA_NATIVE(Print);
VORDA_NATIVE(Suspend);
VORDA_NATIVE(CurrentProcess);
VORDA_NATIVE(GetGlobal);
VORDA_NATIVE(SetGlobal);
VORDA_NATIVE(NativeGcMark);
VORDA_NATIVE(BreakExec);
VORDA_NATIVE(CurrentFunc);
VORDA_NATIVE(ErrorValue);
VORDA_NATIVE(GetTime);
VORDA_NATIVE(InitResource);
VORDA_NATIVE(GetResource);
VORDA_NATIVE(Inspect);
VORDA_NATIVE(DynamicInspect);

// ---- root class: reflection (reflection_natives.cpp) ----
VORDA_NATIVE(GetClassName);
VORDA_NATIVE(GetParentClassName);
VORDA_NATIVE(NewInstanceByName);
VORDA_NATIVE(ClearAllValues);
VORDA_NATIVE(TObject);
VORDA_NATIVE(NativeIs);
VORDA_NATIVE(IsKindOfName);
VORDA_NATIVE(RefCount);
VORDA_NATIVE(ObjHandle);
VORDA_NATIVE(GetValueByIndex);
VORDA_NATIVE(SetValueByIndex);
VORDA_NATIVE(GetValueCount);
VORDA_NATIVE(GetValueName);
VORDA_NATIVE(GetValueIndex);
VORDA_NATIVE(IsInt);
VORDA_NATIVE(IsFloat);

// ---- root class: maths (math_natives.cpp) ----
VORDA_NATIVE(Randomize);
VORDA_NATIVE(Rnd);
VORDA_NATIVE(Sin);
VORDA_NATIVE(Cos);
VORDA_NATIVE(Angle);
VORDA_NATIVE(Dist);
VORDA_NATIVE(Trunc);
VORDA_NATIVE(Floor);
VORDA_NATIVE(Sqrt);
VORDA_NATIVE(ValueOf);

// ---- the screen refresh hook (refresh_native.cpp) ----
VORDA_NATIVE(Refresh);

// ---- Array (array_natives.cpp); argument 1 is the element list ----
VORDA_NATIVE(ListInit);
VORDA_NATIVE(ListAdd);
VORDA_NATIVE(ListInsert);
VORDA_NATIVE(ListGet);
VORDA_NATIVE(ListSet);
VORDA_NATIVE(ListSize);
VORDA_NATIVE(ListFree);
VORDA_NATIVE(ListDelete);
VORDA_NATIVE(ListIndexOf);
VORDA_NATIVE(ListLightIndexOf);
VORDA_NATIVE(ListPack);

// ---- Process (process_natives.cpp); argument 1 is the process ----
VORDA_NATIVE(ProcessInit);
VORDA_NATIVE(ProcessExec);
VORDA_NATIVE(ProcessSuspend);
VORDA_NATIVE(ProcessHalted);
VORDA_NATIVE(ProcessFree);
VORDA_NATIVE(ProcessKill);
VORDA_NATIVE(ProcessMark);

// ---- String (string_natives.cpp); the receiver is the string ----
VORDA_NATIVE(FreeBody);
VORDA_NATIVE(StringInit);
VORDA_NATIVE(StringConcat);
VORDA_NATIVE(Substring);
VORDA_NATIVE(WideSubstring);
VORDA_NATIVE(Length);
VORDA_NATIVE(WideLength);
VORDA_NATIVE(CharAt);
VORDA_NATIVE(Split);

// ---- hashtables (hashtable_natives.cpp); argument 1 is the table ----
VORDA_NATIVE(HashGet);
VORDA_NATIVE(HashPut);
VORDA_NATIVE(HashStartFind);
VORDA_NATIVE(HashHasNext);
VORDA_NATIVE(HashNextKey);
VORDA_NATIVE(HashRemove);
VORDA_NATIVE(HashSize);
VORDA_NATIVE(HashDestroy);
VORDA_NATIVE(HashtableInit);
VORDA_NATIVE(LightHashtableInit);

#undef VORDA_NATIVE

}  // namespace vorda::natives
