// Arena allocation: a bump pointer with free lists per block size. Blocks are
// zero-filled when handed out. Under AddressSanitizer every block is followed
// by a poisoned red zone and freed blocks are poisoned, so a write outside a
// block (a process stack overrun, say) is caught.
#include "runtime/value_arena.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "runtime/memory_budget.h"
#include "runtime/runtime_error.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VORDA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VORDA_ASAN 1
#endif
#endif

namespace vorda {
namespace arena_detail {
char* g_base = nullptr;
}

namespace {

#ifdef VORDA_ASAN
constexpr size_t kRedZone = 16;
void Poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
constexpr size_t kRedZone = 0;
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

constexpr uint64_t kReserve = uint64_t(1) << 35;   // 32 GiB: every 32-bit reference
constexpr size_t kSmallLimit = 4096;                // exact-size free lists up to here

struct ArenaState {
  size_t capacity = 0;
  size_t top = 0;          // bump pointer (offset)
  size_t inUse = 0;
  std::vector<std::vector<Ref>> smallFree = std::vector<std::vector<Ref>>(kSmallLimit / 8 + 1);
  std::multimap<size_t, Ref> largeFree;
};

// Never destroyed: objects freed during the program's exit still return
// their blocks here.
ArenaState& State() {
  static ArenaState* state = new ArenaState;  // NOLINT: intentionally never freed
  return *state;
}

size_t RoundUp(size_t bytes) { return (bytes + 7) & ~size_t(7); }

}  // namespace

void ValueArena::Initialize() {
  if (arena_detail::g_base) return;
  uint64_t size = kReserve;
  void* region = MAP_FAILED;
  // A machine that refuses the full reservation still gets a smaller arena.
  while (size >= (uint64_t(1) << 28)) {
    region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region != MAP_FAILED) break;
    size /= 2;
  }
  if (region == MAP_FAILED) {
    std::fprintf(stderr, "vorda: cannot reserve memory for script values\n");
    std::abort();
  }
  // Values are touched densely from the bottom up: huge pages spare the
  // first touch of every 4 KiB page a fault of its own.
  madvise(region, size, MADV_HUGEPAGE);
  arena_detail::g_base = static_cast<char*>(region);
  State().capacity = size;
  // Offset 0 stays unused so that reference 0 means "none".
  State().top = 16 + kRedZone;
  Poison(arena_detail::g_base, State().top);
}

void* ValueArena::Allocate(size_t bytes) {
  Initialize();
  ArenaState& s = State();
  size_t size = RoundUp(bytes == 0 ? 8 : bytes);
  void* block = nullptr;
  bool fresh = false;
  if (size <= kSmallLimit) {
    auto& list = s.smallFree[size / 8];
    if (!list.empty()) {
      block = RefToPointer(list.back());
      list.pop_back();
    }
  } else {
    auto it = s.largeFree.find(size);
    if (it != s.largeFree.end()) {
      block = RefToPointer(it->second);
      s.largeFree.erase(it);
    }
  }
  if (!MemoryAvailable(size)) RaiseRuntimeError("Out of memory");
  if (!block) {
    if (s.top + size + kRedZone > s.capacity) RaiseRuntimeError("Out of memory");
    block = arena_detail::g_base + s.top;
    s.top += size + kRedZone;
    Poison(static_cast<char*>(block) + size, kRedZone);
    fresh = true;  // never handed out before: still zero from the mapping
  }
  Unpoison(block, size);
  if (!fresh) std::memset(block, 0, size);
  s.inUse += size;
  NoteArenaBytes(static_cast<ptrdiff_t>(size));
  return block;
}

void ValueArena::Free(void* block, size_t bytes) {
  if (!block) return;
  ArenaState& s = State();
  size_t size = RoundUp(bytes == 0 ? 8 : bytes);
  Poison(block, size);
  s.inUse -= size;
  NoteArenaBytes(-static_cast<ptrdiff_t>(size));
  if (size <= kSmallLimit)
    s.smallFree[size / 8].push_back(PointerToRef(block));
  else
    s.largeFree.emplace(size, PointerToRef(block));
}

bool ValueArena::Contains(const void* pointer) {
  auto p = static_cast<const char*>(pointer);
  return arena_detail::g_base && p >= arena_detail::g_base && p < arena_detail::g_base + State().top;
}

size_t ValueArena::BytesInUse() { return State().inUse; }

}  // namespace vorda
