/*
 * Ties the kernel's collection moments to the collector, always with RootResource() as the root;
 * where it collects twice, the pass with true runs before the one with false.
 */
#include "kernel/collection.h"

#include <string>

#include "kernel/pages.h"
#include "platform/ascii_case.h"
#include "resources/resource_tree.h"
#include "resources/settings.h"
#include "runtime/collection_policy.h"
#include "runtime/collector.h"

namespace vorda {

void ApplyCollectionSetting() {
  std::string value = platform::LowerAscii(GetSetting("autoCollect"));
  // The value is lowercased first, so "OFF" or "False" also turn it off, while an empty setting
  // leaves it on.
  AutomaticCollection().enabled = !(value == "0" || value == "off" || value == "no" || value == "false");
}

bool CollectBetweenSlices(TProcess* rootProcess) { return CollectIfDue(RootResource(), rootProcess); }

void CollectAfterPageRun() {
  Collect(RootResource(), nullptr, true);
  Collect(RootResource(), nullptr, false);
}

bool PressGcButton(const std::function<void()>& clearObjectList) {
  TProcess* root = PageRun().root;
  if (!root) return false;
  if (clearObjectList) clearObjectList();
  Collect(RootResource(), root, true);
  Collect(RootResource(), root, false);
  return true;
}

}  // namespace vorda
