/*
 * Keeps an Array's elements as arena-allocated value boxes: NewBox retains a copy of the value
 * into a fresh box and FreeBox returns the box, and both keep the box counters in the statistics
 * in step.
 */
#include "runtime/element_list.h"

#include "runtime/statistics.h"

namespace vorda {

Ref TList::NewBox(const TValue& value) {
  auto* box = static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)));
  Assign(*box, &value);
  ++Stats().boxes;
  ++Stats().listBoxes;
  return PointerToRef(box);
}

void TList::FreeBox(Ref box) {
  ValueArena::Free(RefToPointer(box), sizeof(TValue));
  --Stats().boxes;
  --Stats().listBoxes;
}

TList::~TList() {
  for (Ref box : boxes_) FreeBox(box);
}

void TList::Add(const TValue& value) { boxes_.push_back(NewBox(value)); }

void TList::Insert(int32_t index, const TValue& value) { boxes_.insert(boxes_.begin() + index, NewBox(value)); }

TValue TList::Remove(int32_t index) {
  Ref box = boxes_[index];
  TValue value = *SlotFromRef(box);  // the box's count moves to the caller
  boxes_.erase(boxes_.begin() + index);
  FreeBox(box);
  return value;
}

void TList::ReleaseAll() {
  // Swapping the vector out first leaves the list empty before any release runs, so code that a
  // release reaches sees no boxes.
  std::vector<Ref> boxes;
  boxes.swap(boxes_);
  for (Ref box : boxes) {
    TValue value = *SlotFromRef(box);
    FreeBox(box);
    Release(value);
  }
}

}  // namespace vorda
