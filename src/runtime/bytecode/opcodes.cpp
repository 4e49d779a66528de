/*
 * Answers instruction names and lengths from kOpcodeInfo. Op_PushString adds its operand word
 * divided by 4, so an operand of 8 makes 4 words.
 */
#include "runtime/bytecode/opcodes.h"

namespace vorda {

std::string_view OpcodeName(uint32_t opcode) {
  return opcode < kOpcodeCount ? kOpcodeInfo[opcode].name : std::string_view("Invalid Code");
}

uint32_t FixedInstructionWords(uint32_t opcode) { return opcode < kOpcodeCount ? kOpcodeInfo[opcode].words : 0; }

uint32_t InstructionWords(const uint32_t* code) {
  uint32_t opcode = code[0];
  if (opcode == Op_PushString) return 2 + code[1] / 4;
  return FixedInstructionWords(opcode);
}

}  // namespace vorda
