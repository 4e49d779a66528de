#include "runtime/bytecode/opcodes.h"

namespace vorda {
namespace {

struct OpcodeInfo {
  std::string_view name;
  uint32_t words;
};

constexpr OpcodeInfo kOpcodes[kOpcodeCount] = {
    {"Op_Pop", 1},
    {"Op_Push", 3},
    {"Op_PushString", 2},
    {"Op_PushThis", 1},
    {"Op_SMemberValPtr", 2},
    {"Op_DMemberValPtr", 3},
    {"Op_LocalValPtr", 2},
    {"Op_ArgValPtr", 2},
    {"Op_PushThis_SMemberValPtr", 3},
    {"Op_PushThis_SMemberValPtr_Deref", 4},
    {"Op_DMemberValPtr_Deref", 4},
    {"Op_LocalValPtr_Deref", 3},
    {"Op_ArgValPtr_Deref", 3},
    {"Op_Push_Deref", 4},
    {"Op_DCall", 4},
    {"Op_SCall", 3},
    {"Op_SuperCall", 3},
    {"Op_NativeCall", 3},
    {"Op_Constructor", 3},
    {"Op_Add", 1},
    {"Op_Sub", 1},
    {"Op_Mul", 1},
    {"Op_Div", 1},
    {"Op_Mod", 1},
    {"Op_GT", 1},
    {"Op_GTE", 1},
    {"Op_LT", 1},
    {"Op_LTE", 1},
    {"Op_EQ", 1},
    {"Op_NEQ", 1},
    {"Op_And", 1},
    {"Op_Or", 1},
    {"Op_Is", 2},
    {"Op_Not", 1},
    {"Op_Neg", 1},
    {"Op_Subst", 1},
    {"Op_AddSubst", 1},
    {"Op_SubSubst", 1},
    {"Op_Deref", 1},
    {"Op_Jump", 2},
    {"Op_JumpZero", 2},
    {"Op_Jump_And", 2},
    {"Op_Jump_Or", 2},
    {"Op_Ret", 1},
    {"Op_InitForIn", 1},
    {"Op_DoForIn", 2},
    {"Op_ClearForIn", 1},
    {"Op_Point", 4},
    {"Op_Halt", 1},
};

}  // namespace

std::string_view OpcodeName(uint32_t opcode) {
  return opcode < kOpcodeCount ? kOpcodes[opcode].name : std::string_view("Invalid Code");
}

uint32_t FixedInstructionWords(uint32_t opcode) { return opcode < kOpcodeCount ? kOpcodes[opcode].words : 0; }

uint32_t InstructionWords(const uint32_t* code) {
  uint32_t opcode = code[0];
  if (opcode == Op_PushString) return 2 + code[1] / 4;
  return FixedInstructionWords(opcode);
}

}  // namespace vorda
