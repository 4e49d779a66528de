/*
 * Assigns and reclaims native object handles: Register takes a freed index when one exists and
 * otherwise appends to the table, while Unregister clears the entry and queues its index for
 * reuse.
 */
#include "runtime/native_object.h"

namespace vorda {
namespace handle_detail {
HandleTable g_table;
}

namespace {
std::vector<Handle>& FreeHandles() {
  static std::vector<Handle> free;
  return free;
}
size_t g_live = 0;
}  // namespace

NativeObject::NativeObject(NativeKind kind) : handle_(0), kind_(kind) { Register(); }

NativeObject::~NativeObject() { Unregister(); }

void NativeObject::Register() {
  if (handle_ != 0) return;
  auto& table = handle_detail::g_table.entries;
  auto& free = FreeHandles();
  if (!free.empty()) {
    handle_ = free.back();
    free.pop_back();
    table[handle_] = this;
  } else {
    // Entry 0 is already present, so appended handles start at 1 and never collide with "none".
    handle_ = static_cast<Handle>(table.size());
    table.push_back(this);
  }
  ++g_live;
}

void NativeObject::Unregister() {
  if (handle_ == 0) return;
  handle_detail::g_table.entries[handle_] = nullptr;
  FreeHandles().push_back(handle_);
  handle_ = 0;
  --g_live;
}

size_t LiveNativeObjects() { return g_live; }

}  // namespace vorda
