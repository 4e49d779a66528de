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
    if (opcode >= kOpcodeCount || kOpcodeInfo[opcode].fusedOnly) InvalidInstruction(opcode);
    // `this` followed by a member reference becomes one instruction, which
    // the dereference rule below may then extend.
    if (opcode == Op_PushThis && wordAt(1) == Op_SMemberValPtr) code[pc] = opcode = Op_PushThis_SMemberValPtr;
    // An instruction directly followed by an Op_Deref absorbs it: the Deref
    // word stays as filler, so every instruction keeps its place.
    const OpcodeInfo& info = kOpcodeInfo[opcode];
    if (info.withDeref != opcode && wordAt(info.words) == Op_Deref) code[pc] = info.withDeref;
    if (code[pc] == Op_PushString && pc + 1 >= code.size()) InvalidInstruction(Op_PushString);
    pc += InstructionWords(&code[pc]);
  }
  InvalidInstruction(Op_Halt);
}

}  // namespace vorda
