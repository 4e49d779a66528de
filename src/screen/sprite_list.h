// The display list (`TSpriteList`): the sprites recorded during the drawn
// frame, drawn deepest first (larger zOrder first; equal depths in the
// order recorded) so that smaller zOrder is nearer the viewer; kept until
// the next drawn frame empties it, for redraws and for the mouse.
//
// Thousands of sprites are recorded every frame, so the list keeps every
// sprite it ever made in a pool per kind and hands them out again:
// recording, emptying and drawing allocate nothing once the pools have
// grown to a frame's needs (a text sprite's strings keep their capacity).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "screen/geometry.h"
#include "screen/sprites.h"

namespace vorda {

class Surface;

class TSpriteList {
 public:
  // A list is a root of the collector while it exists: its sprites hold
  // counted references to their owners, which no script slot may hold.
  TSpriteList();
  TSpriteList(const TSpriteList&) = delete;
  TSpriteList& operator=(const TSpriteList&) = delete;
  ~TSpriteList();

  // Appends a sprite of that kind owned by `owner` (an object value, else
  // no owner) and answers it. A pooled sprite keeps the fields of its last
  // use: the caller sets every field of its kind.
  template <class Kind>
  Kind& Add(const TValue& owner) {
    auto& pool = pools_[static_cast<size_t>(Kind::kKind)];
    size_t& used = inUse_[static_cast<size_t>(Kind::kKind)];
    if (used == pool.size()) pool.push_back(std::make_unique<Kind>());
    auto& sprite = static_cast<Kind&>(*pool[used++]);
    sprite.SetOwner(owner);
    sprite.sequence = static_cast<uint32_t>(sprites_.size());
    sprites_.push_back(&sprite);
    return sprite;
  }

  // Frees every sprite, last first: each lets go of its owner and goes
  // back to its pool.
  void Clear();
  // Sorts by depth, then draws every sprite in order.
  void Draw(Surface& target);
  // The distinct owners of the sprites whose bounds overlap `query`, in
  // list order. Overlap is judged by centres: the distance between the
  // centres is less than the sum of the half sizes, across and down.
  std::vector<TfObject*> HitTest(Rect query) const;
  // Marks every owner for the collector: the list holds them.
  void MarkOwners() const;

  size_t Count() const { return sprites_.size(); }
  TfSprite& At(size_t index) const { return *sprites_[index]; }

 private:
  std::vector<TfSprite*> sprites_;
  std::array<std::vector<std::unique_ptr<TfSprite>>, kSpriteKindCount> pools_;
  std::array<size_t, kSpriteKindCount> inUse_{};
  int collectorRoots_ = 0;
};

// Whether two rectangles overlap by the display list's rule.
bool CentresOverlap(Rect a, Rect b);

}  // namespace vorda
