#include "runtime/bytecode/listing.h"

#include <cstdio>
#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/bytecode/opcodes.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

std::string ClassText(uint32_t handle) {
  auto* cls = ResolveHandleAs<TRTTI>(handle);
  if (cls) return cls->DisplayName();
  std::string text = "@";
  text += std::to_string(handle);
  return text;
}

std::string FunctionName(uint32_t handle) {
  auto* function = ResolveHandleAs<TFunction>(handle);
  return function ? function->NameText() : std::string();
}

std::string Number(uint32_t word) { return std::to_string(static_cast<int32_t>(word)); }

}  // namespace

std::string InstructionText(const uint32_t* code) {
  static const char* const kSimple[] = {"Add", "Sub", "Mul", "Div", "Mod", "GT",  "GTE",
                                        "LT",  "LTE", "EQ",  "NEQ", "And", "Or"};
  static const char* const kUnary[] = {"Not", "Neg", "Subst", "AddSubst", "SubSubst", "Deref"};
  static const char* const kJumps[] = {"Jump", "JumpZero", "Jump_And", "Jump_Or"};
  uint32_t op = code[0];
  switch (op) {
    case Op_Pop:
      return "Pop";
    case Op_Push: {
      TValue constant;
      std::memcpy(static_cast<void*>(&constant), code + 1, sizeof constant);
      return "Push " + ToText(constant);
    }
    case Op_PushString: {
      const char* text = reinterpret_cast<const char*>(code + 2);
      return "PushString " + std::string(text, strnlen(text, code[1]));
    }
    case Op_PushThis:
      return "PushThis";
    case Op_SMemberValPtr:
      return "SMemberValPtr " + Number(code[1]);
    case Op_DMemberValPtr:
      return "DMemberValPtr " + SymbolName(code[1]);
    case Op_LocalValPtr:
      return "LocalValPtr " + Number(code[1]);
    case Op_ArgValPtr:
      return "ArgValPtr " + Number(code[1]);
    case Op_PushThis_SMemberValPtr:
    case Op_PushThis_SMemberValPtr_Deref:
      return "PushThis_SMemberValPtr " + Number(code[2]);
    case Op_DMemberValPtr_Deref:
      return "DMemberValPtr_Deref " + std::to_string(code[1]);
    case Op_LocalValPtr_Deref:
      return "LocalValPtr_Deref " + Number(code[1]);
    case Op_ArgValPtr_Deref:
      return "ArgValPtr_Deref " + Number(code[1]);
    case Op_Push_Deref: {
      // A pushed reference fused with its dereference: shown with the value
      // the reference points at, as Push shows it.
      TValue reference = TValue::Make(static_cast<TVType>(code[1] & 0xFF), code[2]);
      return "Push_Deref " + ToText(reference);
    }
    case Op_DCall:
      return "DCall " + Number(code[1]) + "," + SymbolName(code[2]);
    case Op_SCall:
      return "SCall " + Number(code[1]) + "," + Number(code[2]);
    case Op_SuperCall:
      return "SuperCall " + Number(code[1]) + "," + FunctionName(code[2]);
    case Op_NativeCall:
      return "NativeCall " + Number(code[1]) + "," + FunctionName(code[2]);
    case Op_Constructor:
      return "Constructor " + Number(code[1]) + "," + ClassText(code[2]);
    case Op_Is:
      return "Is " + ClassText(code[1]);
    case Op_Ret:
      return "Ret";
    case Op_InitForIn:
      return "InitForin";
    case Op_DoForIn:
      return "DoForin" + Number(code[1]);
    case Op_ClearForIn:
      return "ClearForin";
    case Op_Point: {
      auto* cls = ResolveHandleAs<TRTTI>(code[1]);
      return "Point " + (cls ? cls->Name() : std::string()) + "/" + Number(code[2]);
    }
    default:
      break;
  }
  if (op >= Op_Add && op <= Op_Or) return kSimple[op - Op_Add];
  if (op >= Op_Not && op <= Op_Deref) return kUnary[op - Op_Not];
  if (op >= Op_Jump && op <= Op_Jump_Or) return std::string(kJumps[op - Op_Jump]) + Number(code[1]);
  return "";
}

CodeListing ListCode(std::span<const uint32_t> code) {
  CodeListing listing;
  size_t pc = 0;
  while (pc < code.size() && code[pc] != Op_Halt) {
    uint32_t words = InstructionWords(&code[pc]);
    bool fits = words > 0 && pc + words <= code.size();
    std::string text = fits ? InstructionText(&code[pc]) : std::string();
    if (text.empty()) {
      listing.error = tools::Translate(tools::Native("異常な命令が入っています"));
      return listing;
    }
    char address[16];
    std::snprintf(address, sizeof address, "%08X:", static_cast<unsigned>(pc * 4));
    listing.lines.push_back(address + text);
    pc += words;
  }
  return listing;
}

}  // namespace vorda
