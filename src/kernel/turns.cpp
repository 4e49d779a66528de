#include "kernel/turns.h"

#include <optional>

#include "kernel/input_recorder.h"
#include "kernel/recording_clocks.h"
#include "kernel/scripted_input.h"
#include "screen/main_screen.h"

namespace vorda {

void Turns::Before(int64_t turn) {
  if (!scripted) return;
  TurnInput input = scripted->Apply(turn, screen);
  if (virtualClock && input.lateMs > 0) virtualClock->Delay(input.lateMs);
  if (replayClock && input.clockMs) replayClock->SetNextTurn(*input.clockMs);
}

bool Turns::After(int64_t turn) {
  if (recorder) recorder->EndTurn(screen.FrameHash());
  if (!replayClock) return true;
  std::optional<std::string> expected = scripted->CheckAfter(turn);
  if (!expected) return true;
  if (*expected == HashText(screen.FrameHash())) return true;
  divergence = "the replay diverged at frame " + std::to_string(turn) + ": the screen differs from the recording";
  return false;
}

}  // namespace vorda
