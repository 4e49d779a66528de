#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace vorda {
namespace {

Clock* g_current = nullptr;

}  // namespace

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
  static RealClock real;
  return g_current ? *g_current : real;
}

void SetCurrentClock(Clock* clock) { g_current = clock; }

}  // namespace vorda
