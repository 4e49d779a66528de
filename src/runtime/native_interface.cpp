/*
 * Out-of-line native helpers: SetText stores a new String object in a slot, and
 * CurrentProcessForNatives forwards to CurrentProcess.
 */
#include "runtime/native_interface.h"

#include "runtime/interpreter.h"
#include "runtime/objects.h"

namespace vorda {

void SetText(TValue* p, std::string_view text) {
  TfObject* string = NewString(text);
  TValue value = TValue::Make(vtObject, RefOfObject(string));
  Assign(*p, &value);
}

TProcess* CurrentProcessForNatives() { return CurrentProcess(); }

}  // namespace vorda
