/*
 * Decides when the automatic collection runs, and keeps the live count each collection leaves,
 * which sets the next threshold.
 */
#include "runtime/collection_policy.h"

#include <algorithm>

#include "runtime/collector.h"
#include "runtime/runtime_context.h"

namespace vorda {

CollectionPolicy& AutomaticCollection() { return Runtime().collection; }

uint32_t CollectionThreshold() {
  const CollectionPolicy& policy = AutomaticCollection();
  // Counted in 64 bits so the doubling cannot wrap. For example, 80000 live gives 160000, above
  // the 100000 minimum, while 30000 live gives 60000, so the minimum holds.
  uint64_t grown = 2ull * policy.liveAfterLast;
  return static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(policy.minimumAllocations, grown), UINT32_MAX));
}

bool CollectIfDue(TResource* root, TProcess* rootProcess) {
  CollectionPolicy& policy = AutomaticCollection();
  if (!policy.enabled || AllocationsSinceCollection() < CollectionThreshold()) return false;
  bool logging = SweepLogging();
  // This collection prints no sweeping lines, and the setting is restored afterwards.
  SweepLogging() = false;
  CollectionResult result = Collect(root, rootProcess, false);
  SweepLogging() = logging;
  policy.liveAfterLast = static_cast<uint32_t>(std::max(result.live, 0));
  return true;
}

}  // namespace vorda
