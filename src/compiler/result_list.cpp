#include "compiler/result_list.h"

#include <cstring>
#include <new>
#include <vector>

namespace vorda::compiler {
namespace {

int32_t liveResultNodes = 0;

// Blocks of the size of a node without fields of its own (every language
// node class), handed out from chunks and kept on a free list when dropped.
class TNodePool {
 public:
  static constexpr size_t kBlockSize = sizeof(TResultList);

  void* Take() {
    if (free_ == nullptr) Grow();
    FreeBlock* block = free_;
    free_ = block->next;
    return block;
  }

  void Give(void* block) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_;
    free_ = freed;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kBlocksPerChunk = 4096;

  void Grow() {
    std::unique_ptr<std::byte[]> chunk(new std::byte[kBlockSize * kBlocksPerChunk]);
    for (size_t i = 0; i < kBlocksPerChunk; ++i) Give(chunk.get() + i * kBlockSize);
    chunks_.push_back(std::move(chunk));
  }

  FreeBlock* free_ = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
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
  Truncate(0);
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

void TResultList::Truncate(size_t count) {
  while (count_ > count) {
    --count_;
    delete items_[count_].node;
  }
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
