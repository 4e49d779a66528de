#include "screen/sprite_list.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/collector.h"
#include "screen/surface.h"

namespace vorda {
namespace {

// Deeper first; equal depths in recording order.
bool DrawsBefore(const TfSprite* a, const TfSprite* b) {
  if (a->zOrder != b->zOrder) return a->zOrder > b->zOrder;
  return a->sequence < b->sequence;
}

}  // namespace

namespace {

// A rectangle's centre and half sizes along one axis, in 64 bits (a
// rectangle may span the whole 32-bit range).
struct Span {
  int64_t half;
  int64_t centre;
};
Span SpanOf(int32_t low, int32_t high) {
  int64_t half = (int64_t{high} - low) / 2;
  return {half, low + half};
}

bool SpansOverlap(Span a, Span b) { return std::llabs(a.centre - b.centre) < a.half + b.half; }

}  // namespace

bool CentresOverlap(Rect a, Rect b) {
  return SpansOverlap(SpanOf(a.left, a.right), SpanOf(b.left, b.right)) &&
         SpansOverlap(SpanOf(a.top, a.bottom), SpanOf(b.top, b.bottom));
}

void TSpriteList::Clear() {
  for (auto sprite = sprites_.rbegin(); sprite != sprites_.rend(); ++sprite) {
    (*sprite)->ReleaseOwner();
    (*sprite)->ReleaseHeld();
  }
  sprites_.clear();
  inUse_.fill(0);
}

void TSpriteList::Draw(Surface& target) {
  // A frame whose sprites all share one depth is already in order.
  if (!std::is_sorted(sprites_.begin(), sprites_.end(), DrawsBefore))
    std::sort(sprites_.begin(), sprites_.end(), DrawsBefore);
  for (TfSprite* sprite : sprites_) sprite->Draw(target);
}

std::vector<TfObject*> TSpriteList::HitTest(Rect query) const {
  std::vector<TfObject*> owners;
  for (const TfSprite* sprite : sprites_) {
    TfObject* owner = sprite->Owner();
    if (!owner || std::find(owners.begin(), owners.end(), owner) != owners.end()) continue;
    if (CentresOverlap(sprite->Bounds(), query)) owners.push_back(owner);
  }
  return owners;
}

TSpriteList::TSpriteList() : collectorRoots_(AddCollectorRoots([this] { MarkOwners(); })) {}

TSpriteList::~TSpriteList() {
  RemoveCollectorRoots(collectorRoots_);
  Clear();
}

void TSpriteList::MarkOwners() const {
  for (const TfSprite* sprite : sprites_)
    if (TfObject* owner = sprite->Owner()) MarkObject(owner);
}

}  // namespace vorda
