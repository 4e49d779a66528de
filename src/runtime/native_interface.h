// What built-in routines use: the argument and receiver slots of a call,
// conversions, and result setters. A native first checks `argc` and returns
// at once when too few arguments were passed (the call then answers its
// receiver); it converts arguments rather than checking their types.
#pragma once

#include <string_view>

#include "runtime/native_routine.h"
#include "runtime/value.h"

namespace vorda {

class TProcess;

inline TValue& Arg(TValue* p, int32_t i) { return p[-i]; }  // i from 1
inline TValue& Receiver(TValue* p) { return *p; }

inline float AsFloat(const TValue& v) { return ToFloat(v); }
inline bool AsBool(const TValue& v) { return IsTrue(v); }
inline int32_t AsInt(const TValue& v) { return ToInt(v); }

// Result setters: each releases what the slot held (the receiver's count).
inline void SetResultNull(TValue* p) {
  Release(*p);
  SetNull(*p);
}
// The native object as a native value, or null when there is none.
inline void SetResultNative(TValue* p, const NativeObject* native) {
  if (native)
    SetNative(*p, native);
  else
    SetResultNull(p);
}
// A new String holding `text`; its one count comes from the slot.
void SetText(TValue* p, std::string_view text);

// The process whose slice is running (for "suspend", "currentProcess", ...).
TProcess* CurrentProcessForNatives();

}  // namespace vorda
