// The program writer (`TProgWriter`): appends the instructions of one method
// or class body to a growing buffer, lets code generation step back to patch
// a jump once its target is known, and records beside the code a link record
// for every instruction that refers to something by name, and the source
// position of every statement. `Finish` hands the result over as compiled
// information. Compile errors are `ECmpError`.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/value.h"

namespace vorda {
class TRTTI;
class TFunction;
class TNativeFunction;
}  // namespace vorda

namespace vorda::compiler {

// A compile error: "ClassName:" followed by the text.
class ECmpError : public std::runtime_error {
 public:
  ECmpError(const std::string& className, const std::string& text) : std::runtime_error(className + ":" + text) {}
};

class TProgWriter {
 public:
  explicit TProgWriter(TRTTI* owner);

  // ---- buffer ----
  int32_t GetPosition() const { return position_; }
  void SetPosition(int32_t offset) { position_ = offset; }
  void SeekEnd() { position_ = size_; }
  int32_t Size() const { return size_; }
  int32_t Capacity() const { return static_cast<int32_t>(buffer_.size()); }
  const std::vector<uint8_t>& Bytes() const { return buffer_; }

  void WriteByte(uint8_t byte);
  void WriteWord(uint32_t word);
  // A link record for the instruction about to be written.
  void AddSymbol(uint32_t opcode, const std::string& name);
  // The code from here on belongs to the statement at source offset `offset`.
  void MarkPoint(int32_t offset);

  // The code (trimmed to its size), the link records and positions; the
  // writer is empty afterwards.
  std::unique_ptr<TCompiledInfo> Finish();

  // ---- instructions ----
  void WritePop();
  // Raises "WritePush Error" for an object value.
  void WritePush(const TValue& value, const std::string& name);
  void WritePushInt(int32_t n);
  void WritePushFloat(float x);
  void WritePushString(std::string_view text);
  void WritePushThis();
  void WriteSMemberValPtr(int32_t index, const std::string& name);
  void WriteDMemberValPtr(const std::string& name);
  void WriteLocalValPtr(int32_t index);
  void WriteArgValPtr(int32_t index);
  void WriteDCall(const std::string& name, int32_t count);
  void WriteSCall(int32_t slot, int32_t count, const std::string& name);
  void WriteSuperCall(const TFunction* function, int32_t count, const std::string& name);
  void WriteNativeCall(const TFunction* function, int32_t count, const std::string& name);
  void WriteConstructor(const TRTTI* cls, int32_t count);
  void WriteIs(const TRTTI* cls);
  void WriteOperator(std::string_view text);
  void WriteNot();
  void WriteNeg();
  void WriteDeref();
  void WriteJump(int32_t offset);
  void WriteJumpZero(int32_t offset);
  void WriteJumpAnd(int32_t offset);
  void WriteJumpOr(int32_t offset);
  void WriteDoForIn(int32_t offset);
  void WriteInitForIn();
  void WriteClearForIn();
  void WriteRet();
  void WriteHalt();

  // Rewrites the jump-type instruction at `at` (same opcode) so that it
  // lands on `target`, then returns to the end.
  void PatchJump(int32_t at, int32_t target);

 private:
  void WriteJumpType(uint32_t opcode, int32_t offset);

  std::vector<uint8_t> buffer_;
  int32_t position_ = 0;
  int32_t size_ = 0;
  TSymInfoList symbols_;
  TRTTI* owner_;
};

// The opcode `WriteOperator` writes for an operator text.
uint32_t OperatorOpcode(std::string_view text);

}  // namespace vorda::compiler
