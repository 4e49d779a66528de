// The natives of the class "Page": "_n_open" (path) asks for a switch to
// that page at the end of the current frame, in the current mode; and of
// the class "Boot": "generate" makes the page's objects from its
// generators, a page whose generators do not compile counting as a failed
// load.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& PageNatives();  // "Page"
const NativeGroup& BootNatives();  // "classes.lang.Boot"

}  // namespace vorda
