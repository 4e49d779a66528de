#include "runtime/bytecode/code_fusion.h"

#include <string>

#include "runtime/bytecode/opcodes.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

[[noreturn]] void InvalidInstruction(uint32_t opcode) {
  RaiseRuntimeError(tools::Translate("Invalid Instruction") + std::to_string(opcode));
}

}  // namespace

void FuseInstructions(std::span<uint32_t> code) {
  size_t pc = 0;
  // The word `distance` words after pc, or a value that matches no opcode.
  auto wordAt = [&](size_t distance) { return pc + distance < code.size() ? code[pc + distance] : ~0u; };
  while (pc < code.size()) {
    uint32_t opcode = code[pc];
    if (opcode == Op_Halt) return;
    if (opcode >= kOpcodeCount || (opcode >= Op_LocalValPtr_Deref && opcode <= Op_Push_Deref))
      InvalidInstruction(opcode);
    switch (opcode) {
      case Op_Push:
        if (wordAt(3) == Op_Deref) code[pc] = Op_Push_Deref;
        break;
      case Op_PushThis:
        if (wordAt(1) == Op_SMemberValPtr) {
          code[pc] = Op_PushThis_SMemberValPtr;
          if (wordAt(3) == Op_Deref) code[pc] = Op_PushThis_SMemberValPtr_Deref;
        }
        break;
      case Op_DMemberValPtr:
        if (wordAt(3) == Op_Deref) code[pc] = Op_DMemberValPtr_Deref;
        break;
      case Op_LocalValPtr:
        if (wordAt(2) == Op_Deref) code[pc] = Op_LocalValPtr_Deref;
        break;
      case Op_ArgValPtr:
        if (wordAt(2) == Op_Deref) code[pc] = Op_ArgValPtr_Deref;
        break;
      default:
        break;
    }
    if (code[pc] == Op_PushString && pc + 1 >= code.size()) InvalidInstruction(Op_PushString);
    pc += InstructionWords(&code[pc]);
  }
  InvalidInstruction(Op_Halt);
}

}  // namespace vorda
