/*
 * Reaches the kernel class records held by the runtime context.
 */
#include "runtime/classes/kernel_classes.h"

#include "runtime/runtime_context.h"

namespace vorda {

KernelClasses& CoreClasses() { return Runtime().coreClasses; }

}  // namespace vorda
