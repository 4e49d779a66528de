// The code listing the debugger shows: one line per instruction, from a
// method's first instruction up to its `Op_Halt`, each the instruction's
// address (byte offset in the code, 8 upper-case hex digits), ":" and its text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorda {

struct CodeListing {
  std::vector<std::string> lines;
  // Set when the listing stopped at an instruction that has no text (the
  // abnormal-instruction message); the lines made so far remain.
  std::string error;
};

CodeListing ListCode(std::span<const uint32_t> code);

// The text of the one instruction at `code` (without address), or empty when
// it has none.
std::string InstructionText(const uint32_t* code);

}  // namespace vorda
