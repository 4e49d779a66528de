// Panels: off-screen drawing surfaces that scripts own through the class
// "Panel". A panel is a native object, so a script value names it by
// handle; a handle whose panel was freed names nothing (or, once reused,
// another native object that is not mistaken for a panel), never freed
// memory. The pixels are shared with the map views recorded from the panel,
// so a panel freed in the middle of a frame leaves last frame's picture
// whole until the display list lets it go.
//
// Every panel of a kernel lives in its `PanelStore` (the screen context),
// which bounds their size: one side at most kLargestSide pixels, one panel
// at most kLargestPixels, all live panels together at most kAllPixels.
// Asking for more is a run-time error rather than gigabytes of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/native_object.h"
#include "runtime/value.h"
#include "screen/surface.h"

namespace vorda {

class TPanel : public NativeObject {
 public:
  TPanel(int32_t width, int32_t height);
  const char* KindName() const override { return "TPanel"; }

  Surface& Pixels() { return *surface_; }
  const std::shared_ptr<Surface>& Shared() const { return surface_; }

 private:
  std::shared_ptr<Surface> surface_;
};

class PanelStore {
 public:
  static constexpr int32_t kLargestSide = 1 << 14;
  static constexpr int64_t kLargestPixels = int64_t{1} << 24;  // 64 MiB of pixels
  static constexpr int64_t kAllPixels = int64_t{1} << 26;      // 256 MiB of pixels

  PanelStore() = default;
  PanelStore(const PanelStore&) = delete;
  PanelStore& operator=(const PanelStore&) = delete;

  // A new panel, every pixel 0 and colour key 0; raises a run-time error
  // for a size below 1 x 1 or beyond the limits.
  TPanel& Create(int64_t width, int64_t height);
  // Whether a panel of that size may be made now (the same test, without
  // the error).
  bool Fits(int64_t width, int64_t height) const;
  // The live panel a handle names, or nullptr.
  TPanel* Find(Handle handle) const;
  // Frees the panel; its handle names nothing afterwards, and the map
  // surface is gone if it was this panel.
  void Free(TPanel& panel);
  // Frees `old` for `with`, which takes its place as the map surface if
  // `old` was the map; answers `with`.
  TPanel& Replace(TPanel& old, TPanel& with);

  size_t Count() const { return panels_.size(); }
  int64_t PixelsInUse() const { return pixelsInUse_; }

 private:
  std::unordered_map<Handle, std::unique_ptr<TPanel>> panels_;
  int64_t pixelsInUse_ = 0;
};

// The panels of the active kernel.
PanelStore& Panels();

// The live panel a script value names: a panel's native value, or (with
// `throughObject`) also a "Panel" object, whose member "panel" holds it;
// else nullptr.
TPanel* PanelOf(const TValue& value, bool throughObject = false);

}  // namespace vorda
