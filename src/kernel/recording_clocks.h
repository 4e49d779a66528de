// The clocks of a recorded and of a replayed run. Both start at 0, as the
// virtual clock does. While recording, the time is read once at the start of
// each turn of the frame loop and stays so all through the turn (what the
// turn's scripts read is what the recording holds); a replay's clock is set,
// turn by turn, to the recorded times.
#pragma once

#include <functional>
#include <optional>

#include "platform/clock.h"

namespace vorda {

class TurnClock final : public Clock {
 public:
  // `inner` gives the time; `turnBegins` hears each turn's time.
  TurnClock(Clock& inner, std::function<void(double)> turnBegins)
      : inner_(inner), turnBegins_(std::move(turnBegins)), origin_(inner.NowMs()) {}
  double NowMs() override { return now_; }
  // The time now, not as the turn read it (for the window's pacing).
  double LiveMs() { return inner_.NowMs() - origin_; }
  void Sleep(int32_t ms) override { inner_.Sleep(ms); }
  void OnIdleCall(int32_t frameIntervalMs) override {
    inner_.OnIdleCall(frameIntervalMs);
    now_ = inner_.NowMs() - origin_;
    if (turnBegins_) turnBegins_(now_);
  }

 private:
  Clock& inner_;
  std::function<void(double)> turnBegins_;
  double origin_;
  double now_ = 0;
};

class ReplayClock final : public Clock {
 public:
  double NowMs() override { return now_; }
  void Sleep(int32_t) override {}
  // The next turn comes at `ms` (a turn without a recorded time comes one
  // frame interval after the last).
  void SetNextTurn(double ms) { next_ = ms; }
  void OnIdleCall(int32_t frameIntervalMs) override {
    now_ = next_ ? *next_ : now_ + frameIntervalMs;
    next_.reset();
  }

 private:
  double now_ = 0;
  std::optional<double> next_;
};

}  // namespace vorda
