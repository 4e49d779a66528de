/*
 * Runs the work around each turn of a scripted or replayed run: Before applies the scripted input
 * due for the turn and moves the clocks it has, and After records the turn's screen and globals
 * hashes and, in a replay, compares them with the recorded check.
 */
#include "kernel/turns.h"

#include <optional>

#include "kernel/input_recorder.h"
#include "kernel/recording_clocks.h"
#include "kernel/scripted_input.h"
#include "resources/global_value.h"
#include "screen/main_screen.h"

namespace vorda {

void Turns::Before(int64_t turn) {
  if (!scripted) return;
  TurnInput input = scripted->Apply(turn, screen);
  if (virtualClock && input.lateMs > 0) virtualClock->Delay(input.lateMs);
  if (replayClock && input.clockMs) replayClock->SetNextTurn(*input.clockMs);
}

bool Turns::After(int64_t turn) {
  if (recorder) recorder->EndTurn(screen.FrameHash(), GlobalsHash());
  if (!replayClock) return true;
  std::optional<RecordedCheck> expected = scripted->CheckAfter(turn);
  // A turn with no recorded check passes.
  if (!expected) return true;
  std::string what;
  if (expected->screen != HashText(screen.FrameHash()))
    what = "the screen differs";
  else if (!expected->globals.empty() && expected->globals != HashText(GlobalsHash()))
    what = "the globals differ";
  else
    return true;
  divergence = "the replay diverged at frame " + std::to_string(turn) + ": " + what + " from the recording";
  return false;
}

}  // namespace vorda
