/*
 * Implements the machine clock and chooses the clock for each call: CurrentClock reads the active
 * kernel's ClockContext, and SetCurrentClock writes it.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/active_context.h"

namespace vorda {

double RealClock::NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::Sleep(int32_t ms) {
  if (ms <= 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock() {
  static RealClock real;  // stateless: the machine's clock
  ClockContext* context = ActiveContext<ClockContext>::Find();
  // A missing context and a null current both fall back to the one shared RealClock.
  return context && context->current ? *context->current : real;
}

void SetCurrentClock(Clock* clock) { ActiveContext<ClockContext>::Get().current = clock; }

}  // namespace vorda
