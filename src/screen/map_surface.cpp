/*
 * Keeps the map surface as a weak reference, so PSet finds nothing once the panel's surface is
 * gone; SetMapPat sets or clears that reference.
 */
#include "screen/map_surface.h"

#include <memory>

#include "runtime/native_interface.h"
#include "screen/panel.h"
#include "screen/sprite_targets.h"

namespace vorda {

void SetMapPat(TValue* p, int32_t argc, int32_t) {
  if (argc < 5) return;
  if (TPanel* panel = PanelOf(Arg(p, 1), true))
    Targets().map = panel->Shared();
  else
    Targets().map.reset();
}

void PSet(TValue* p, int32_t argc, int32_t) {
  std::shared_ptr<Surface> map = Targets().map.lock();
  if (argc < 3 || !map) return;
  const int32_t x = AsInt(Arg(p, 1)), y = AsInt(Arg(p, 2));
  // The bounds are checked before indexing, and the row offset is computed in size_t.
  if (x < 0 || y < 0 || x >= map->Width() || y >= map->Height()) return;
  map->Pixels()[static_cast<size_t>(y) * map->Width() + x] =
      Surface::ColorMatch(static_cast<uint32_t>(AsInt(Arg(p, 3))));
}

}  // namespace vorda
