// The natives of the class "System": the program's version and language,
// the stack size of new processes, the frame rate, and ending the program.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& SystemNatives();  // "System"

// The frame period (ms) and the most frames one loop iteration may run, as
// "_n_setFrameRate" set them (the frame loop reads them).
int FramePeriodMs();
int MaxFramesPerIteration();

}  // namespace vorda
