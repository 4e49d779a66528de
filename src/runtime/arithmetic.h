// The full rules of the arithmetic instructions, for everything the
// interpreter's inline number paths leave to them: string concatenation with
// `+`, the "move" rules for null and other non-numbers, the mod of floats,
// and the float checks that turn division by zero, overflow and invalid
// operations into run-time errors. The inline paths must give the same
// results as these rules wherever both apply.
#pragma once

#include <cstdint>

#include "runtime/value.h"

namespace vorda {

// l (second) op r (top): the result replaces l in place; r's count, if it
// holds one, is dropped (the caller pops r's slot). `op` is one of
// Op_Add .. Op_Mod. `storedInto` is the slot the result is assigned to next
// (`s = s + x`), or nullptr: a String there that is also l may be extended
// in place, as a String only the operand holds may.
void Arithmetic(uint32_t op, TValue& l, TValue& r, const TValue* storedInto = nullptr);

// `+=` / `-=` on the target slot t with the value v (whose slot the caller
// pops without release).
void AddSubstitute(bool subtract, TValue& t, TValue& v);

}  // namespace vorda
