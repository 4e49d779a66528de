/* The service table handed to plug-in modules through their exported
 * "initModule" entry: eight plain C function pointers, in this order. A
 * module library built separately includes only this header. */
#ifndef VORDA_RUNTIME_MODULE_SERVICES_H
#define VORDA_RUNTIME_MODULE_SERVICES_H

#include <stdint.h>

#include "runtime/native_routine.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VordaServiceTable {
  /* 0: binds a routine to the native method of a class found by dotted name. */
  void (*RegisterNative)(const char* className, const char* methodName, VordaNativeRoutine routine);
  /* 1: the result slot of a call: p itself. */
  VordaValue* (*ResultSlot)(VordaValue* p);
  /* 2: the slot of argument i (from 1): p - i. */
  VordaValue* (*ArgSlot)(VordaValue* p, int32_t i);
  /* 3: the value's type tag. */
  uint8_t (*TypeOf)(const VordaValue* value);
  /* 4: the value as an integer. */
  int32_t (*AsInt)(const VordaValue* value);
  /* 5: copies the value's text and a zero byte into buffer; answers the length. */
  int32_t (*AsText)(const VordaValue* value, char* buffer);
  /* 6: assigns source to destination; a null source sets null. */
  void (*CopyValue)(VordaValue* destination, const VordaValue* source);
  /* 7: sets an integer (releasing the old content); answers it. */
  int32_t (*SetIntValue)(VordaValue* slot, int32_t value);
} VordaServiceTable;

typedef void (*VordaInitModule)(const VordaServiceTable* services);

#ifdef __cplusplus
}

namespace vorda {
// The table the kernel hands to modules.
const VordaServiceTable& ModuleServices();
}  // namespace vorda
#endif

#endif
