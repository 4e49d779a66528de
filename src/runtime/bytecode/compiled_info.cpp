/*
 * Holds a copy of compiled code in the value arena, 4 bytes per word, together with its link
 * elements and its statement positions.
 */
#include "runtime/bytecode/compiled_info.h"

#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/runtime_context.h"
#include "runtime/statistics.h"
#include "runtime/value_arena.h"

namespace vorda {

void TSymInfoList::AddLink(int32_t opcode, const std::string& name, int32_t offset) {
  // The opcode's four bytes, then the name: one key per (opcode, name) pair.
  std::string link(reinterpret_cast<const char*>(&opcode), sizeof opcode);
  link += name;
  // A new pair gets the index `elements_.size()`, which the `push_back` below then fills.
  auto [entry, added] = elementByLink_.try_emplace(std::move(link), elements_.size());
  if (added)
    elements_.push_back({opcode, name, {offset}});
  else
    elements_[entry->second].offsets.push_back(offset);
}

TCompiledInfo::TCompiledInfo(std::span<const uint32_t> code, TRTTI* owner)
    : code_(static_cast<uint32_t*>(ValueArena::Allocate(code.size() * 4))), words_(code.size()), owner_(owner) {
  if (!code.empty()) std::memcpy(code_, code.data(), code.size() * 4);
  // The serial stays 0 when no runtime context is active.
  if (RuntimeContext* runtime = ActiveContext<RuntimeContext>::Find()) serial_ = ++runtime->compiledCodeSerial;
  ++Stats().blocks;
}

TCompiledInfo::~TCompiledInfo() {
  ValueArena::Free(code_, words_ * 4);
  --Stats().blocks;
}

bool TCompiledInfo::ContainsAddress(const void* address) const {
  auto p = static_cast<const char*>(address);
  auto start = reinterpret_cast<const char*>(code_);
  return p >= start && p < start + words_ * 4;
}

std::string TCompiledInfo::PositionOf(const void* address) const {
  if (!owner_) return "none";
  auto target = static_cast<const char*>(address);
  auto start = reinterpret_cast<const char*>(code_);
  // Positions are searched from the last one back, and the first start strictly below the address
  // wins. With ("10",0),("25",8): start+12 gives "25", start+8 gives "10", and start itself gives
  // "none".
  for (auto it = symbols_.positions.rbegin(); it != symbols_.positions.rend(); ++it) {
    if (start + it->second < target) return FullName(owner_) + "," + it->first;
  }
  return "none";
}

std::vector<std::string> TCompiledInfo::LinkListing() const {
  std::vector<std::string> lines;
  for (const auto& element : symbols_.Elements()) {
    for (int32_t offset : element.offsets) {
      lines.push_back("op=" + std::string(OpcodeName(element.opcode)) + " ,addr=" + std::to_string(offset) +
                      " ,info=" + element.name);
    }
  }
  return lines;
}

}  // namespace vorda
