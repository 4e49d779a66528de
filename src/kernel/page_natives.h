// The natives of the class "Page": "_n_open" (path) asks for a switch to
// that page at the end of the current frame, in the current mode.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& PageNatives();  // "Page"

}  // namespace vorda
