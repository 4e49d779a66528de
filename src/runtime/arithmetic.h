// The arithmetic instructions beyond the integer fast paths the interpreter
// handles inline: mixed int and float operands, string concatenation with
// `+`, the "move" rules for null and other non-numbers, and the float checks
// that turn division by zero, overflow and invalid operations into run-time
// errors.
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
