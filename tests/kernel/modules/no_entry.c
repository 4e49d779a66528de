/* A module library that exports no "initModule": the kernel skips it. */
#include "vorda_module.h"

VORDA_MODULE_EXPORT int notTheEntry(void) { return 1; }
