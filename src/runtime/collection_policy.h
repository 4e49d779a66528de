// When the collector runs by itself. Reference counts reclaim most objects;
// only cycles (and objects whose counts went wrong) need a collection, so a
// game that makes cycles would otherwise fill memory over hours. The
// automatic collection runs between two slices of the root process (between
// frames in a game, between slices in "vorda run"), never inside one, once
// the allocations since the last collection pass a threshold that grows with
// the live heap, so that its cost per allocation stays about the same
// however large the heap is.
#pragma once

#include <cstdint>

namespace vorda {

class TProcess;
class TResource;

struct CollectionPolicy {
  bool enabled = true;
  // The threshold is this many allocations, or twice the objects the last
  // collection found alive when that is more.
  uint32_t minimumAllocations = 100000;
  uint32_t liveAfterLast = 0;
};
CollectionPolicy& AutomaticCollection();

// The allocations that make the next collection due.
uint32_t CollectionThreshold();

// Collects (quietly: no "sweeping" lines) when one is due and the automatic
// collection is on; answers whether it collected.
bool CollectIfDue(TResource* root, TProcess* rootProcess);

}  // namespace vorda
