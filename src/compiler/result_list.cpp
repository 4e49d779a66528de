#include "compiler/result_list.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "runtime/classes/lowest_index_set.h"

namespace vorda::compiler {
namespace {

int32_t liveResultNodes = 0;

// Blocks of the size of a node without fields of its own (every language
// node class), carved from chunks that are never given back. The free block
// handed out is always the lowest one (by chunk, then by address), so a
// parse lays its nodes out in the order it makes them whatever order earlier
// trees were dropped in. A list of dropped blocks would hand them out in the
// reverse order of dropping, and a parse whose nodes outlive a failed
// attempt (they are taken up again later) would then scatter the next
// parse's nodes a little more each time.
class TNodePool {
 public:
  static constexpr size_t kBlockSize = sizeof(TResultList);

  void* Take() {
    if (lowest_ < 0) Grow();
    const int32_t index = lowest_;
    lowest_ = free_.EraseLowest(index);
    return chunks_[static_cast<size_t>(index / kBlocksPerChunk)] + (1 + index % kBlocksPerChunk) * kBlockSize;
  }

  void Give(void* block) {
    const int32_t index = IndexOf(block);
    free_.Insert(index);
    if (lowest_ < 0 || index < lowest_) lowest_ = index;
  }

 private:
  // Chunks are aligned to their size, so a block's chunk is its address
  // rounded down; the room of the chunk's first block holds its number.
  static constexpr size_t kChunkBytes = size_t{1} << 18;
  static constexpr int32_t kBlocksPerChunk = static_cast<int32_t>(kChunkBytes / kBlockSize) - 1;

  void Grow() {
    auto* chunk = static_cast<std::byte*>(::operator new(kChunkBytes, std::align_val_t{kChunkBytes}));
    const auto number = static_cast<int32_t>(chunks_.size());
    std::memcpy(chunk, &number, sizeof number);
    chunks_.push_back(chunk);
    const int32_t first = number * kBlocksPerChunk;
    free_.Reserve(first + kBlocksPerChunk);
    for (int32_t i = 0; i < kBlocksPerChunk; ++i) free_.Insert(first + i);
    lowest_ = free_.Lowest();
  }

  int32_t IndexOf(const void* block) const {
    const auto address = reinterpret_cast<uintptr_t>(block);
    const uintptr_t chunk = address & ~(uintptr_t{kChunkBytes} - 1);
    int32_t number;
    std::memcpy(&number, reinterpret_cast<const void*>(chunk), sizeof number);
    return number * kBlocksPerChunk + static_cast<int32_t>((address - chunk) / kBlockSize) - 1;
  }

  std::vector<std::byte*> chunks_;
  TLowestIndexSet free_;
  int32_t lowest_ = -1;  // the lowest free block, -1 when there is none
};

// Under AddressSanitizer every node is its own allocation, so that a use of
// a dropped node is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolNodes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolNodes = false;
#else
constexpr bool kPoolNodes = true;
#endif
#else
constexpr bool kPoolNodes = true;
#endif

TNodePool& Pool() {
  // Never destroyed: nodes held by static objects may outlive any pool object.
  static TNodePool* pool = new TNodePool;
  return *pool;
}

}  // namespace

TResultList::TResultList() { ++liveResultNodes; }

TResultList::~TResultList() {
  // First to last: a tree's nodes lie in memory in the order the parse made
  // them, so a tree is freed walking forward through its blocks.
  for (uint32_t i = 0; i < count_; ++i) delete items_[i].node;
  if (items_ != inline_) delete[] items_;
  --liveResultNodes;
}

std::unique_ptr<TResultList> TResultList::NewOfSameClass() const { return std::make_unique<TResultList>(); }

void TResultList::Append(Item item) {
  if (count_ == capacity_) Reserve(capacity_ * 2);
  items_[count_++] = item;
}

void TResultList::Reserve(size_t count) {
  if (count <= capacity_) return;
  Item* grown = new Item[count];
  std::memcpy(static_cast<void*>(grown), items_, count_ * sizeof(Item));
  if (items_ != inline_) delete[] items_;
  items_ = grown;
  capacity_ = static_cast<uint32_t>(count);
}

void* TResultList::operator new(size_t size) {
  return kPoolNodes && size == TNodePool::kBlockSize ? Pool().Take() : ::operator new(size);
}

void TResultList::operator delete(void* block, size_t size) {
  if (kPoolNodes && size == TNodePool::kBlockSize) Pool().Give(block);
  else ::operator delete(block);
}

int32_t LiveResultNodeCount() { return liveResultNodes; }

}  // namespace vorda::compiler
