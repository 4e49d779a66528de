// The service table the kernel hands to module libraries through their
// exported "initModule" entry. Its layout is the public module interface,
// include/vorda_module.h, which module libraries built apart from the
// kernel include alone; the kernel compiles the same declaration with its
// own value type.
#ifndef VORDA_RUNTIME_MODULE_SERVICES_H
#define VORDA_RUNTIME_MODULE_SERVICES_H

#include "runtime/native_routine.h"
#include "vorda_module.h"

#ifdef __cplusplus
namespace vorda {
// The table the kernel hands to modules.
const VordaServiceTable& ModuleServices();
}  // namespace vorda
#endif

#endif
