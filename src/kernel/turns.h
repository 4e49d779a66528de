// What each turn of the frame loop brings besides the game, for a run that
// plays input written in a file or recorded: the events due before the turn
// (a late turn, a replay's time), the recording after it, and a replay's
// check of the screen. `vorda play` and `vorda test` drive their turns
// through it.
#pragma once

#include <cstdint>
#include <string>

namespace vorda {

class InputRecorder;
class MainScreen;
class ReplayClock;
class ScriptedInput;
class VirtualClock;

struct Turns {
  explicit Turns(MainScreen& mainScreen) : screen(mainScreen) {}

  MainScreen& screen;
  ScriptedInput* scripted = nullptr;
  VirtualClock* virtualClock = nullptr;  // headless: a late turn comes later
  ReplayClock* replayClock = nullptr;    // a replay: each turn at its recorded time
  InputRecorder* recorder = nullptr;
  std::string divergence;                // why a replay stopped

  bool Replaying() const { return replayClock != nullptr; }

  void Before(int64_t turn);
  // False once a replay no longer shows what was recorded.
  bool After(int64_t turn);
};

}  // namespace vorda
