// Where the game's own code asked for something: the calling process's
// trace without the kernel library's frames, so that a report about a name
// the game wrote (a sound file, a picture) points at the game's line.
#pragma once

#include "tools/report/trace_list.h"

namespace vorda {

// The current process's trace less the frames inside the kernel folder;
// empty outside a script process.
tools::TTraceList GameTrace();

}  // namespace vorda
