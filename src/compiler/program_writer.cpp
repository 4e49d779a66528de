/*
 * Serialises instructions as 32-bit words written low byte first through WriteByte, which grows
 * the buffer and keeps the written length (size_) apart from the write position. Instructions that
 * name something first add a link record at the current position, before their opcode is written.
 * PatchJump steps back to rewrite an earlier jump and then returns to the end; size_ is what lets
 * it find that end again. Finish packs the bytes into words, hands them over with the link records
 * and positions, and resets the writer so the next body can be written.
 */
#include "compiler/program_writer.h"

#include <bit>
#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/resource.h"
#include "runtime/statistics.h"

namespace vorda::compiler {

// The buffer starts as 256 zero bytes, with position and size at zero.
TProgWriter::TProgWriter(TRTTI* owner) : buffer_(256, 0), owner_(owner) {}

void TProgWriter::WriteByte(uint8_t byte) {
  // Growth happens only when the position reaches the buffer's end. After SetPosition the position
  // can lie anywhere below size_, and the byte there is then overwritten in place.
  if (position_ >= static_cast<int32_t>(buffer_.size())) {
    // Doubling keeps writing amortised constant time; the new bytes are zero.
    size_t capacity = buffer_.size();
    while (static_cast<size_t>(position_) >= capacity) capacity *= 2;
    // For example, a 256-byte buffer written at position 256 grows to 512 bytes.
    buffer_.resize(capacity, 0);
  }
  buffer_[position_++] = byte;
  // Rewriting bytes below size_, as PatchJump does, leaves size_ unchanged, so SeekEnd still lands
  // on the true end.
  if (size_ < position_) size_ = position_;
}

void TProgWriter::WriteWord(uint32_t word) {
  // Low byte first: 0x01020304 goes out as the bytes 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<uint8_t>(word >> shift));
}

void TProgWriter::AddSymbol(uint32_t opcode, const std::string& name) {
  // The position is taken before the opcode is written, so the record points at the instruction's
  // first byte.
  symbols_.AddLink(static_cast<int32_t>(opcode), name, position_);
}

// The source offset is kept as decimal text, paired with the current code position.
void TProgWriter::MarkPoint(int32_t offset) { symbols_.positions.emplace_back(std::to_string(offset), position_); }

std::unique_ptr<TCompiledInfo> TProgWriter::Finish() {
  // Rounds the size up to whole words: 10 bytes give 3 words, and the last two bytes stay zero.
  std::vector<uint32_t> words(static_cast<size_t>(size_ + 3) / 4, 0);
  std::memcpy(words.data(), buffer_.data(), static_cast<size_t>(size_));
  auto info = std::make_unique<TCompiledInfo>(words, owner_);
  info->Symbols() = std::move(symbols_);
  // The moved-from list is reset explicitly, so the next body starts with no records.
  symbols_ = TSymInfoList{};
  buffer_.assign(256, 0);
  position_ = size_ = 0;
  return info;
}

void TProgWriter::WritePop() { WriteWord(Op_Pop); }

void TProgWriter::WritePush(const TValue& value, const std::string& name) {
  // The push carries only a tag word and a payload word, and an object value is rejected with an
  // exception.
  if (value.tag == vtObject) throw std::runtime_error("WritePush Error");
  AddSymbol(Op_Push, name);
  WriteWord(Op_Push);
  WriteWord(value.tag);  // the tag byte and three zero bytes
  WriteWord(value.payload);
}

void TProgWriter::WritePushInt(int32_t n) { WritePush(TValue::Int(n), ""); }
void TProgWriter::WritePushFloat(float x) { WritePush(TValue::Float(x), ""); }

void TProgWriter::WritePushString(std::string_view text) {
  // The second word is the area length that PushStringAreaBytes gives for the text length. The
  // text fills the area from its start, and the remaining bytes are zero.
  uint32_t area = PushStringAreaBytes(static_cast<uint32_t>(text.size()));
  WriteWord(Op_PushString);
  WriteWord(area);
  for (uint32_t i = 0; i < area; ++i) WriteByte(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void TProgWriter::WritePushThis() { WriteWord(Op_PushThis); }

void TProgWriter::WriteSMemberValPtr(int32_t index, const std::string& name) {
  AddSymbol(Op_SMemberValPtr, name);
  WriteWord(Op_SMemberValPtr);
  WriteWord(static_cast<uint32_t>(index));
}

void TProgWriter::WriteDMemberValPtr(const std::string& name) {
  AddSymbol(Op_DMemberValPtr, name);
  WriteWord(Op_DMemberValPtr);
  // The name goes in as its interned number, followed by a zero word.
  WriteWord(Intern(name));
  WriteWord(0);
}

void TProgWriter::WriteLocalValPtr(int32_t index) {
  WriteWord(Op_LocalValPtr);
  WriteWord(static_cast<uint32_t>(index));
}

void TProgWriter::WriteArgValPtr(int32_t index) {
  WriteWord(Op_ArgValPtr);
  WriteWord(static_cast<uint32_t>(index));
}

void TProgWriter::WriteDCall(const std::string& name, int32_t count) {
  AddSymbol(Op_DCall, name);
  WriteWord(Op_DCall);
  WriteWord(static_cast<uint32_t>(count));
  // Operand order is count, then interned name, then a zero word. WriteSCall writes count, then
  // slot.
  WriteWord(Intern(name));
  WriteWord(0);
}

void TProgWriter::WriteSCall(int32_t slot, int32_t count, const std::string& name) {
  AddSymbol(Op_SCall, name);
  WriteWord(Op_SCall);
  WriteWord(static_cast<uint32_t>(count));
  WriteWord(static_cast<uint32_t>(slot));
}

void TProgWriter::WriteSuperCall(const TFunction* function, int32_t count, const std::string& name) {
  AddSymbol(Op_SuperCall, name);
  WriteWord(Op_SuperCall);
  WriteWord(static_cast<uint32_t>(count));
  WriteWord(function->GetHandle());
}

void TProgWriter::WriteNativeCall(const TFunction* function, int32_t count, const std::string& name) {
  AddSymbol(Op_NativeCall, name);
  WriteWord(Op_NativeCall);
  WriteWord(static_cast<uint32_t>(count));
  WriteWord(function->GetHandle());
}

void TProgWriter::WriteConstructor(const TRTTI* cls, int32_t count) {
  AddSymbol(Op_Constructor, FullName(cls));
  WriteWord(Op_Constructor);
  WriteWord(static_cast<uint32_t>(count));
  WriteWord(cls->GetHandle());
}

void TProgWriter::WriteIs(const TRTTI* cls) {
  AddSymbol(Op_Is, FullName(cls));
  WriteWord(Op_Is);
  WriteWord(cls->GetHandle());
}

uint32_t OperatorOpcode(std::string_view text) {
  // The first character picks the operator family. For "+", "-", "<", ">" and "=" any longer text
  // picks the second opcode, so "<=" gives Op_LTE and "==" gives Op_EQ. Any other first character,
  // or an empty text, gives Op_NEQ.
  char first = text.empty() ? '\0' : text[0];
  switch (first) {
    case '+': return text == "+" ? Op_Add : Op_AddSubst;
    case '-': return text == "-" ? Op_Sub : Op_SubSubst;
    case '*': return Op_Mul;
    case '/': return Op_Div;
    case '%': return Op_Mod;
    case '&': return Op_And;
    case '|': return Op_Or;
    case '<': return text == "<" ? Op_LT : Op_LTE;
    case '>': return text == ">" ? Op_GT : Op_GTE;
    case '=': return text == "=" ? Op_Subst : Op_EQ;
    default: return Op_NEQ;  // "!="
  }
}

void TProgWriter::WriteOperator(std::string_view text) { WriteWord(OperatorOpcode(text)); }
void TProgWriter::WriteNot() { WriteWord(Op_Not); }
void TProgWriter::WriteNeg() { WriteWord(Op_Neg); }
void TProgWriter::WriteDeref() { WriteWord(Op_Deref); }

// Every jump-type instruction is two words: the opcode, then the signed offset stored as its
// unsigned bits.
void TProgWriter::WriteJumpType(uint32_t opcode, int32_t offset) {
  WriteWord(opcode);
  WriteWord(static_cast<uint32_t>(offset));
}

void TProgWriter::WriteJump(int32_t offset) { WriteJumpType(Op_Jump, offset); }
void TProgWriter::WriteJumpZero(int32_t offset) { WriteJumpType(Op_JumpZero, offset); }
void TProgWriter::WriteJumpAnd(int32_t offset) { WriteJumpType(Op_Jump_And, offset); }
void TProgWriter::WriteJumpOr(int32_t offset) { WriteJumpType(Op_Jump_Or, offset); }
void TProgWriter::WriteDoForIn(int32_t offset) { WriteJumpType(Op_DoForIn, offset); }
void TProgWriter::WriteInitForIn() { WriteWord(Op_InitForIn); }
void TProgWriter::WriteClearForIn() { WriteWord(Op_ClearForIn); }
void TProgWriter::WriteRet() { WriteWord(Op_Ret); }
void TProgWriter::WriteHalt() { WriteWord(Op_Halt); }

void TProgWriter::PatchJump(int32_t at, int32_t target) {
  uint32_t opcode = 0;
  // Reads back the opcode already written at `at`, so the patch keeps the jump's kind.
  std::memcpy(&opcode, buffer_.data() + at, 4);
  SetPosition(at);
  // The offset is counted from the jump's own opcode: a jump at 40 patched to land on 100 gets 60.
  WriteJumpType(opcode, target - at);
  SeekEnd();
}

}  // namespace vorda::compiler
