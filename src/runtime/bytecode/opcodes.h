// The bytecode: 49 opcodes, each a 32-bit word followed by 0 to 3 operand
// words (`Op_PushString` by a text area). Opcodes 8 to 13 are only made by the
// fusion pass from common pairs.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorda {

enum Opcode : uint32_t {
  Op_Pop = 0,
  Op_Push = 1,
  Op_PushString = 2,
  Op_PushThis = 3,
  Op_SMemberValPtr = 4,
  Op_DMemberValPtr = 5,
  Op_LocalValPtr = 6,
  Op_ArgValPtr = 7,
  Op_PushThis_SMemberValPtr = 8,
  Op_PushThis_SMemberValPtr_Deref = 9,
  Op_DMemberValPtr_Deref = 10,
  Op_LocalValPtr_Deref = 11,
  Op_ArgValPtr_Deref = 12,
  Op_Push_Deref = 13,
  Op_DCall = 14,
  Op_SCall = 15,
  Op_SuperCall = 16,
  Op_NativeCall = 17,
  Op_Constructor = 18,
  Op_Add = 19,
  Op_Sub = 20,
  Op_Mul = 21,
  Op_Div = 22,
  Op_Mod = 23,
  Op_GT = 24,
  Op_GTE = 25,
  Op_LT = 26,
  Op_LTE = 27,
  Op_EQ = 28,
  Op_NEQ = 29,
  Op_And = 30,
  Op_Or = 31,
  Op_Is = 32,
  Op_Not = 33,
  Op_Neg = 34,
  Op_Subst = 35,
  Op_AddSubst = 36,
  Op_SubSubst = 37,
  Op_Deref = 38,
  Op_Jump = 39,
  Op_JumpZero = 40,
  Op_Jump_And = 41,
  Op_Jump_Or = 42,
  Op_Ret = 43,
  Op_InitForIn = 44,
  Op_DoForIn = 45,
  Op_ClearForIn = 46,
  Op_Point = 47,
  Op_Halt = 48,
};

constexpr uint32_t kOpcodeCount = 49;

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
