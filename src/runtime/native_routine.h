// The one calling convention of every built-in routine bound to a `native`
// method: `p` is the receiver slot of the call (on entry the receiver, on
// return the result), argument i (from 1) is the slot p - i, `argc` the
// number of arguments passed, and the third word is always 0. Plain C
// function pointers, so that plug-in modules built separately can provide them.
#ifndef VORDA_RUNTIME_NATIVE_ROUTINE_H
#define VORDA_RUNTIME_NATIVE_ROUTINE_H

#include <stdint.h>

#ifdef __cplusplus
namespace vorda {
struct TValue;
}
using VordaValue = vorda::TValue;
extern "C" {
#else
typedef struct VordaValue VordaValue;
#endif

typedef void (*VordaNativeRoutine)(VordaValue* p, int32_t argc, int32_t reserved);
// The module interface (include/vorda_module.h) leaves these two to us.
#define VORDA_KERNEL_VALUE_DECLARED 1

#ifdef __cplusplus
}
namespace vorda {
using NativeRoutine = VordaNativeRoutine;
}
#endif

#endif
