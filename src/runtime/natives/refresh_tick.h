// What the root class's "_n_refresh" does: one tick of the sound component,
// so that sound keeps flowing while a script is busy for long. The sound
// layer sets the tick at start-up; until then "_n_refresh" does nothing.
#pragma once

#include <functional>

namespace vorda {

void SetRefreshTick(std::function<void()> tick);

}  // namespace vorda
