// Element lists (`TList`): the native list of boxes an Array object keeps in
// its member `_x`. A box is a separately allocated value slot in the arena
// and holds one count on an object it holds, like any other slot.
#pragma once

#include <vector>

#include "runtime/native_object.h"
#include "runtime/value.h"

namespace vorda {

class TList : public NativeObject {
 public:
  TList() : NativeObject(NativeKind::List) {}
  ~TList() override;  // frees the boxes without releasing (ReleaseAll releases)
  const char* KindName() const override { return "TList"; }
  static bool MatchesKind(NativeKind k) { return k == NativeKind::List; }

  int32_t Count() const { return static_cast<int32_t>(boxes_.size()); }
  TValue& Box(int32_t index) { return *SlotFromRef(boxes_[index]); }

  // Appends / inserts a new box holding a copy of `value` (retained).
  void Add(const TValue& value);
  void Insert(int32_t index, const TValue& value);
  // Removes box `index`; answers its value with the box's count moved to the caller.
  TValue Remove(int32_t index);
  // Releases and frees every box, in order.
  void ReleaseAll();

 private:
  static Ref NewBox(const TValue& value);
  static void FreeBox(Ref box);
  std::vector<Ref> boxes_;
};

}  // namespace vorda
