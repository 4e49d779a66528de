// The natives of the class "System": the program's version and language,
// the stack size of new processes, the frame rate, and ending the program.
#pragma once

#include <optional>

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& SystemNatives();  // "System"

// The frame period (ms) and the most frames one loop iteration may run, as
// "_n_setFrameRate" set them (the frame loop reads them).
int FramePeriodMs();
int MaxFramesPerIteration();

// Ends the program: every running process stops at once, the frame loop runs
// no more frames, and whoever drives the kernel (the player, "vorda run")
// ends as it does when the window closes, with this exit status.
void RequestExit(int status);
// The status a script asked the program to end with, if it asked.
std::optional<int> ExitRequested();

}  // namespace vorda
