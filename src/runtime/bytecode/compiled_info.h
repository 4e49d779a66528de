// Compiled code of one method or one class body, with what was recorded
// beside it while writing: link records (the name behind every instruction
// that refers to something) and the position list (which statement each
// stretch of code belongs to). The code itself lives in the value arena so
// that return addresses fit the 32-bit words of a call frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorda {

class TRTTI;

// All instructions with one opcode and one name share an element.
struct TCInfoElem {
  int32_t opcode = 0;
  std::string name;
  std::vector<int32_t> offsets;
};

class TSymInfoList {
 public:
  // (decimal source byte offset of a statement, code offset where its code starts), in code order.
  std::vector<std::pair<std::string, int32_t>> positions;

  // Records that the instruction at `offset` refers to `name`: appended to
  // the element of that opcode and name, or to a new element at the end.
  void AddLink(int32_t opcode, const std::string& name, int32_t offset);
  // The elements in the order their first instruction was written.
  const std::vector<TCInfoElem>& Elements() const { return elements_; }

 private:
  std::vector<TCInfoElem> elements_;
  // The index in `elements_` of each (opcode, name): a method or class body
  // that names thousands of members or globals would otherwise search the
  // elements for every instruction it writes.
  std::unordered_map<std::string, size_t> elementByLink_;
};

class TCompiledInfo {
 public:
  // Takes a copy of the code words (which must end with `Op_Halt`).
  TCompiledInfo(std::span<const uint32_t> code, TRTTI* owner);
  ~TCompiledInfo();
  TCompiledInfo(const TCompiledInfo&) = delete;
  TCompiledInfo& operator=(const TCompiledInfo&) = delete;

  uint32_t* Code() { return code_; }
  const uint32_t* Code() const { return code_; }
  size_t SizeInBytes() const { return words_ * 4; }
  bool ContainsAddress(const void* address) const;

  TRTTI* Owner() const { return owner_; }
  void SetOwner(TRTTI* owner) { owner_ = owner; }
  TSymInfoList& Symbols() { return symbols_; }
  const TSymInfoList& Symbols() const { return symbols_; }

  // "Owner.Full.Name,offset" of the statement whose code holds `address`, or "none".
  std::string PositionOf(const void* address) const;

  // The debugger's link listing: "op=<name> ,addr=<offset> ,info=<name>" lines.
  std::vector<std::string> LinkListing() const;

  // A number no other code of this kernel has had (0 when made outside a
  // kernel): what the debugger keys what it learnt about this code by, as a
  // freed code's address may be reused.
  uint64_t Serial() const { return serial_; }

 private:
  uint32_t* code_;
  size_t words_;
  TRTTI* owner_;
  uint64_t serial_ = 0;
  TSymInfoList symbols_;
};

}  // namespace vorda
