/*
 * Turns bytecode into the debugger's text. ListCode walks a code span one instruction at a time,
 * sizing each with InstructionWords and rendering it with InstructionText. InstructionText picks
 * the operand format from the opcode table's OperandText entry. Handles in operands are shown as
 * class, method or symbol names; an unresolved class handle shows as "@" and its number.
 */
#include "runtime/bytecode/listing.h"

#include <cstdio>
#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/bytecode/opcodes.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

// A class shows as name@handle. An unresolved handle still shows its number: handle 17 gives
// "@17".
std::string ClassText(uint32_t handle) {
  auto* cls = ResolveHandleAs<TRTTI>(handle);
  if (cls) return cls->DisplayName();
  std::string text = "@";
  text += std::to_string(handle);
  return text;
}

// An unresolved method handle gives empty text, so the instruction shows as, for example,
// "SuperCall 2,".
std::string FunctionName(uint32_t handle) {
  auto* function = ResolveHandleAs<TFunction>(handle);
  return function ? function->NameText() : std::string();
}

// Operand words are read as signed, so 0xFFFFFFFC shows as "-4".
std::string Number(uint32_t word) { return std::to_string(static_cast<int32_t>(word)); }

}  // namespace

std::string InstructionText(const uint32_t* code) {
  uint32_t op = code[0];
  // Opcodes past the table, or with an empty mnemonic such as Op_Halt, have no text. ListCode
  // treats that empty answer as an abnormal instruction.
  if (op >= kOpcodeCount || kOpcodeInfo[op].mnemonic.empty()) return "";
  const OpcodeInfo& info = kOpcodeInfo[op];
  std::string text(info.mnemonic);
  switch (info.operands) {
    case OperandText::None:
      return text;
    case OperandText::Constant: {
      TValue constant;
      // The constant fills the two operand words. It is copied bytewise rather than cast, because
      // the code is an array of 32-bit words, not TValue objects.
      std::memcpy(static_cast<void*>(&constant), code + 1, sizeof constant);
      return text + " " + ToText(constant);
    }
    case OperandText::Text: {
      const char* area = reinterpret_cast<const char*>(code + 2);
      // The text ends at the first zero byte or after code[1] bytes, whichever comes first.
      return text + " " + std::string(area, strnlen(area, code[1]));
    }
    case OperandText::Int:
      return text + " " + Number(code[1]);
    case OperandText::SecondInt:
      return text + " " + Number(code[2]);
    case OperandText::Symbol:
      return text + " " + SymbolName(code[1]);
    case OperandText::SymbolNumber:
      return text + " " + std::to_string(code[1]);
    case OperandText::Reference: {
      // A pushed reference fused with its dereference: shown with the value
      // the reference points at, as Push shows it.
      TValue reference = TValue::Make(static_cast<TVType>(code[1] & 0xFF), code[2]);
      return text + " " + ToText(reference);
    }
    case OperandText::ArgcSymbol:
      return text + " " + Number(code[1]) + "," + SymbolName(code[2]);
    case OperandText::ArgcInt:
      return text + " " + Number(code[1]) + "," + Number(code[2]);
    case OperandText::ArgcFunction:
      return text + " " + Number(code[1]) + "," + FunctionName(code[2]);
    case OperandText::ArgcClass:
      return text + " " + Number(code[1]) + "," + ClassText(code[2]);
    case OperandText::Class:
      return text + " " + ClassText(code[1]);
    case OperandText::Offset:
      return text + Number(code[1]);
    case OperandText::Point: {
      auto* cls = ResolveHandleAs<TRTTI>(code[1]);
      // An unresolved class leaves the name empty, giving for example "Point /12".
      return text + " " + (cls ? cls->Name() : std::string()) + "/" + Number(code[2]);
    }
  }
  // Reached only for an operands value that no case names.
  return "";
}

CodeListing ListCode(std::span<const uint32_t> code) {
  CodeListing listing;
  size_t pc = 0;
  // The walk stops at the first Op_Halt, which is not listed, or at the end of the span. An empty
  // span gives no lines and no error.
  while (pc < code.size() && code[pc] != Op_Halt) {
    uint32_t words = InstructionWords(&code[pc]);
    // A length of 0 (unknown opcode), or one running past the span's end, counts as abnormal.
    // InstructionText is then not called on it.
    bool fits = words > 0 && pc + words <= code.size();
    std::string text = fits ? InstructionText(&code[pc]) : std::string();
    if (text.empty()) {
      listing.error = tools::Translate(tools::Native("異常な命令が入っています"));
      return listing;
    }
    char address[16];
    // Addresses are byte offsets: the instruction at word 3 shows as "0000000C:".
    std::snprintf(address, sizeof address, "%08X:", static_cast<unsigned>(pc * 4));
    listing.lines.push_back(address + text);
    pc += words;
  }
  return listing;
}

}  // namespace vorda
