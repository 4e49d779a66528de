/*
 * Keeps every live panel, owned by its handle, in a PanelStore whose running pixel total bounds
 * the size of new panels. Free and Replace keep the weak map reference in the sprite targets
 * either on a live panel's surface or empty. PanelOf resolves a script value to a panel,
 * optionally through a Panel object's member.
 */
#include "screen/panel.h"

#include <string>

#include "runtime/objects.h"
#include "runtime/runtime_error.h"
#include "screen/screen_context.h"
#include "tools/report/messages.h"

namespace vorda {

TPanel::TPanel(int32_t width, int32_t height) : surface_(std::make_shared<Surface>(width, height)) {}

bool PanelStore::Fits(int64_t width, int64_t height) const {
  // The sides are checked before the product, and all of it is int64_t, so 16384 x 16384 gives
  // 2^28 and fails only the per-panel limit.
  return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide &&
         width * height <= kLargestPixels && pixelsInUse_ + width * height <= kAllPixels;
}

TPanel& PanelStore::Create(int64_t width, int64_t height) {
  if (!Fits(width, height)) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // This repeats the size-only part of Fits to tell a size that is too large from a store that
    // is merely full.
    const bool sizeAllowed = width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide &&
                             width * height <= kLargestPixels;
    RaiseRuntimeError(sizeAllowed ? tools::Translate("Panels take too much memory for another panel of ") + size
                                  : tools::Translate("Panel size out of range: ") + size);
  }
  auto panel = std::make_unique<TPanel>(static_cast<int32_t>(width), static_cast<int32_t>(height));
  TPanel& made = *panel;
  pixelsInUse_ += width * height;
  panels_.emplace(made.GetHandle(), std::move(panel));
  return made;
}

TPanel* PanelStore::Find(Handle handle) const {
  auto found = panels_.find(handle);
  return found == panels_.end() ? nullptr : found->second.get();
}

void PanelStore::Free(TPanel& panel) {
  // A freed panel is no longer the map, even while last frame's view of it
  // keeps its pixels.
  std::weak_ptr<Surface>& map = Targets().map;
  if (map.lock() == panel.Shared()) map.reset();
  auto found = panels_.find(panel.GetHandle());
  // A handle that is not in the store, or that maps to another panel, leaves the pixel count as it
  // was.
  if (found == panels_.end() || found->second.get() != &panel) return;
  pixelsInUse_ -= int64_t{panel.Pixels().Width()} * panel.Pixels().Height();
  panels_.erase(found);
}

TPanel& PanelStore::Replace(TPanel& old, TPanel& with) {
  std::weak_ptr<Surface>& map = Targets().map;
  // The map moves to `with` before Free runs, so Free's own check no longer matches old's surface
  // and does not clear it.
  if (map.lock() == old.Shared()) map = with.Shared();
  Free(old);
  return with;
}

PanelStore& Panels() { return Screen().panels; }

TPanel* PanelOf(const TValue& value, bool throughObject) {
  if (value.tag == vtNative) return Panels().Find(value.payload);
  TfObject* object = throughObject ? ObjectOf(value) : nullptr;
  const TValue* member = object ? MemberSlot(object, "panel") : nullptr;
  return member ? PanelOf(*member) : nullptr;
}

}  // namespace vorda
