// The peephole pass run over freshly compiled code: it fuses common pairs
// into the combined opcodes 8 to 13 by changing opcode words in place, so
// every instruction keeps its length and jump offsets stay valid.
#pragma once

#include <cstdint>
#include <span>

namespace vorda {

// Fuses the code up to its `Op_Halt`. An opcode the pass does not know
// (including 11, 12 and 13, which only it produces), or code that runs off
// its end without `Op_Halt`, raises "Invalid Instruction" and the number.
void FuseInstructions(std::span<uint32_t> code);

}  // namespace vorda
