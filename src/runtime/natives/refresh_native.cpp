/*
 * The refresh tick lives in the runtime context: SetRefreshTick replaces it, and Refresh calls it
 * only while one is set.
 */
#include "runtime/natives/core_natives.h"
#include "runtime/natives/refresh_tick.h"

#include "runtime/runtime_context.h"

namespace vorda {
namespace {

std::function<void()>& Tick() { return Runtime().refreshTick; }

}  // namespace

void SetRefreshTick(std::function<void()> tick) { Tick() = std::move(tick); }

namespace natives {

void Refresh(TValue*, int32_t, int32_t) {
  if (Tick()) Tick()();
}

}  // namespace natives
}  // namespace vorda
