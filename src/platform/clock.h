// The clock of the frame loop and of the scripts' getTime: milliseconds as a
// double, and sleeping. Two kinds:
//   RealClock:    the machine's monotonic clock; sleeping sleeps.
//   VirtualClock: time that moves only when the frame loop starts an idle
//                 call, by exactly one frame interval, and sleeping takes no
//                 time; so a headless run is the same on every machine and
//                 runs as fast as the machine allows.
// Each kernel has a current clock (the real one until another is set).
#pragma once

#include <cstdint>

namespace vorda {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some fixed moment.
  virtual double NowMs() = 0;
  virtual void Sleep(int32_t ms) = 0;
  // The frame loop calls this at the start of every idle call.
  virtual void OnIdleCall(int32_t frameIntervalMs) { (void)frameIntervalMs; }
};

class RealClock final : public Clock {
 public:
  double NowMs() override;
  // A sleep of 0 still yields the processor.
  void Sleep(int32_t ms) override;
};

class VirtualClock final : public Clock {
 public:
  double NowMs() override { return now_; }
  void Sleep(int32_t) override {}
  void OnIdleCall(int32_t frameIntervalMs) override { now_ += frameIntervalMs; }
  // The next idle call comes this much later (a slow machine's late frame).
  void Delay(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

// The clock a kernel runs on: the platform layer's part of the kernel.
struct ClockContext {
  static constexpr const char* kName = "clock";
  Clock* current = nullptr;  // nullptr: the real clock
};

// The active kernel's clock (the real clock when no kernel is active).
Clock& CurrentClock();
// Makes `clock` the active kernel's (nullptr: the real clock again). The
// caller keeps it alive while it is current.
void SetCurrentClock(Clock* clock);

}  // namespace vorda
