// The bytecode: one table of the 49 opcodes, from which the enum, the length
// and name table, the listing texts, the fusion rules and the interpreter's
// dispatch table are all generated. An instruction is a 32-bit opcode word
// followed by 0 to 3 operand words (`Op_PushString` by a text area); every
// code sequence ends with `Op_Halt`. Jump offsets are in bytes from the
// jump's own opcode word.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorda {

// How the listing shows an instruction's operands after its mnemonic.
enum class OperandText : uint8_t {
  None,           // the mnemonic alone
  Constant,       // " " + the pushed value as text
  Text,           // " " + the text of the text area
  Int,            // " " + the first operand, signed
  SecondInt,      // " " + the second operand, signed (the first is filler)
  Symbol,         // " " + the name of the symbol operand
  SymbolNumber,   // " " + the symbol operand's number
  Reference,      // " " + the value the slot reference points at
  ArgcSymbol,     // " " + argc + "," + the symbol's name
  ArgcInt,        // " " + argc + "," + the method index
  ArgcFunction,   // " " + argc + "," + the method's name
  ArgcClass,      // " " + argc + "," + the class as name@handle
  Class,          // " " + the class as name@handle
  Offset,         // the jump offset, directly after the mnemonic
  Point,          // " " + the class's name + "/" + the source offset
};

// X(name, words, listing mnemonic, operand text, the opcode it fuses into
//   when an Op_Deref follows it directly (or itself: no such fusion),
//   made only by fusion (the fusion pass rejects it as input), description)
//
// `words` is the whole length with the opcode word; `Op_PushString` gives its
// minimum and adds its text area. An empty mnemonic means the instruction
// has no listing text (the listing stops before `Op_Halt`).
// clang-format off
#define VORDA_OPCODES(X) \
  X(Op_Pop,                         1, "Pop",                    None,         Op_Pop,                          false, "release and pop the top") \
  X(Op_Push,                        3, "Push",                   Constant,     Op_Push_Deref,                   false, "push the constant TValue of the two operand words (no retain)") \
  X(Op_PushString,                  2, "PushString",             Text,         Op_PushString,                   false, "push a new String of the text area (its length in bytes, then the text)") \
  X(Op_PushThis,                    1, "PushThis",               None,         Op_PushThis,                     false, "push a copy of this") \
  X(Op_SMemberValPtr,               2, "SMemberValPtr",          Int,          Op_SMemberValPtr,                false, "the object on top becomes a reference to its member k") \
  X(Op_DMemberValPtr,               3, "DMemberValPtr",          Symbol,       Op_DMemberValPtr_Deref,          false, "the value on top becomes a reference to its member found by symbol (hint)") \
  X(Op_LocalValPtr,                 2, "LocalValPtr",            Int,          Op_LocalValPtr_Deref,            false, "push a reference to local k") \
  X(Op_ArgValPtr,                   2, "ArgValPtr",              Int,          Op_ArgValPtr_Deref,              false, "push a reference to argument k (the scratch value past the last)") \
  X(Op_PushThis_SMemberValPtr,      3, "PushThis_SMemberValPtr", SecondInt,    Op_PushThis_SMemberValPtr_Deref, false, "push a reference to member k of this (filler, k)") \
  X(Op_PushThis_SMemberValPtr_Deref,4, "PushThis_SMemberValPtr", SecondInt,    Op_PushThis_SMemberValPtr_Deref, false, "push a copy of member k of this (filler, k, filler)") \
  X(Op_DMemberValPtr_Deref,         4, "DMemberValPtr_Deref",    SymbolNumber, Op_DMemberValPtr_Deref,          false, "the value on top becomes a copy of its member found by symbol (hint, filler)") \
  X(Op_LocalValPtr_Deref,           3, "LocalValPtr_Deref",      Int,          Op_LocalValPtr_Deref,            true,  "push a copy of local k (k, filler)") \
  X(Op_ArgValPtr_Deref,             3, "ArgValPtr_Deref",        Int,          Op_ArgValPtr_Deref,              true,  "push a copy of argument k, null past the last (k, filler)") \
  X(Op_Push_Deref,                  4, "Push_Deref",             Reference,    Op_Push_Deref,                   true,  "push a copy of the slot a global reference names (tag, slot, filler)") \
  X(Op_DCall,                       4, "DCall",                  ArgcSymbol,   Op_DCall,                        false, "call the receiver's method found by symbol (argc, symbol, hint)") \
  X(Op_SCall,                       3, "SCall",                  ArgcInt,      Op_SCall,                        false, "call the receiver's method at index k (argc, k)") \
  X(Op_SuperCall,                   3, "SuperCall",              ArgcFunction, Op_SuperCall,                    false, "call the referenced method on the receiver (argc, method)") \
  X(Op_NativeCall,                  3, "NativeCall",             ArgcFunction, Op_NativeCall,                   false, "call the referenced native; its result replaces the receiver (argc, native)") \
  X(Op_Constructor,                 3, "Constructor",            ArgcClass,    Op_Constructor,                  false, "replace the placeholder by a new instance and call its constructor (argc, class)") \
  X(Op_Add,                         1, "Add",                    None,         Op_Add,                          false, "l + r (numbers, or text when either is an object)") \
  X(Op_Sub,                         1, "Sub",                    None,         Op_Sub,                          false, "l - r") \
  X(Op_Mul,                         1, "Mul",                    None,         Op_Mul,                          false, "l * r") \
  X(Op_Div,                         1, "Div",                    None,         Op_Div,                          false, "l / r (an exact int quotient stays an int)") \
  X(Op_Mod,                         1, "Mod",                    None,         Op_Mod,                          false, "l % r (always an int)") \
  X(Op_GT,                          1, "GT",                     None,         Op_GT,                           false, "l > r as the float 1.0 or 0.0") \
  X(Op_GTE,                         1, "GTE",                    None,         Op_GTE,                          false, "l >= r") \
  X(Op_LT,                          1, "LT",                     None,         Op_LT,                           false, "l < r") \
  X(Op_LTE,                         1, "LTE",                    None,         Op_LTE,                          false, "l <= r") \
  X(Op_EQ,                          1, "EQ",                     None,         Op_EQ,                           false, "l == r") \
  X(Op_NEQ,                         1, "NEQ",                    None,         Op_NEQ,                          false, "l != r") \
  X(Op_And,                         1, "And",                    None,         Op_And,                          false, "no effect: closes the operands of a short-circuit &&") \
  X(Op_Or,                          1, "Or",                     None,         Op_Or,                           false, "no effect: closes the operands of a short-circuit ||") \
  X(Op_Is,                          2, "Is",                     Class,        Op_Is,                           false, "the top becomes int 1 when it is an object of the class or a subclass (class)") \
  X(Op_Not,                         1, "Not",                    None,         Op_Not,                          false, "the top becomes int 0 when true, else int 1") \
  X(Op_Neg,                         1, "Neg",                    None,         Op_Neg,                          false, "negate an int or float top") \
  X(Op_Subst,                       1, "Subst",                  None,         Op_Subst,                        false, "store the top through the reference below it; the value stays on the stack") \
  X(Op_AddSubst,                    1, "AddSubst",               None,         Op_AddSubst,                     false, "+= through the reference below the top; the reference stays") \
  X(Op_SubSubst,                    1, "SubSubst",               None,         Op_SubSubst,                     false, "-= through the reference below the top; the reference stays") \
  X(Op_Deref,                       1, "Deref",                  None,         Op_Deref,                        false, "the reference on top becomes a copy of the slot it names") \
  X(Op_Jump,                        2, "Jump",                   Offset,       Op_Jump,                         false, "jump by the offset") \
  X(Op_JumpZero,                    2, "JumpZero",               Offset,       Op_JumpZero,                     false, "pop the top; jump by the offset when it is false") \
  X(Op_Jump_And,                    2, "Jump_And",               Offset,       Op_Jump_And,                     false, "jump keeping the top when it is false, else pop it") \
  X(Op_Jump_Or,                     2, "Jump_Or",                Offset,       Op_Jump_Or,                      false, "jump keeping the top when it is true, else pop it") \
  X(Op_Ret,                         1, "Ret",                    None,         Op_Ret,                          false, "return the top to the caller (the bottom frame halts the process)") \
  X(Op_InitForIn,                   1, "InitForin",              None,         Op_InitForIn,                    false, "start a for-in loop over the Array on top: push its element list and a counter") \
  X(Op_DoForIn,                     2, "DoForin",                Offset,       Op_DoForIn,                      false, "assign the next element to the loop variable, or jump by the offset when done") \
  X(Op_ClearForIn,                  1, "ClearForin",             None,         Op_ClearForIn,                   false, "drop the four slots of a for-in loop") \
  X(Op_Point,                       4, "Point",                  Point,        Op_Point,                        false, "set the current source position (class, offset, 0)") \
  X(Op_Halt,                        1, "",                       None,         Op_Halt,                         false, "halt the process and end the slice")
// clang-format on

enum Opcode : uint32_t {
#define VORDA_OPCODE_ENUM(name, ...) name,
  VORDA_OPCODES(VORDA_OPCODE_ENUM)
#undef VORDA_OPCODE_ENUM
};

#define VORDA_OPCODE_COUNT(...) +1
constexpr uint32_t kOpcodeCount = 0 VORDA_OPCODES(VORDA_OPCODE_COUNT);
#undef VORDA_OPCODE_COUNT
static_assert(kOpcodeCount == 49 && Op_Halt == 48, "the opcode numbers are part of the compiled class files");

struct OpcodeInfo {
  std::string_view name;      // "Op_Add": what link listings show
  uint32_t words;             // fixed length, opcode word included
  std::string_view mnemonic;  // "Add": what the code listing shows
  OperandText operands;
  Opcode withDeref;  // what the fusion pass makes of it when an Op_Deref follows
  bool fusedOnly;    // made only by the fusion pass, never emitted
  std::string_view description;
};

inline constexpr OpcodeInfo kOpcodeInfo[kOpcodeCount] = {
#define VORDA_OPCODE_INFO(name, words, mnemonic, operands, withDeref, fusedOnly, description) \
  {#name, words, mnemonic, OperandText::operands, withDeref, fusedOnly, description},
    VORDA_OPCODES(VORDA_OPCODE_INFO)
#undef VORDA_OPCODE_INFO
};

// The opcode's name as link listings show it ("Op_Add"); "Invalid Code"
// outside 0..48.
std::string_view OpcodeName(uint32_t opcode);

// Length in words of the instruction at `code` (its opcode word included);
// 0 for an opcode outside 0..48.
uint32_t InstructionWords(const uint32_t* code);

// Fixed lengths; `Op_PushString` answers its minimum of 2.
uint32_t FixedInstructionWords(uint32_t opcode);

// Bytes of the text area of a `Op_PushString` for a text of `length` bytes:
// room for the text and a terminating zero, padded to a multiple of 4.
inline uint32_t PushStringAreaBytes(uint32_t length) { return (length + 4) & ~3u; }

}  // namespace vorda
