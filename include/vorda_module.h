/* vorda_module.h: what a module library of the Vorda kernel sees of it.
 *
 * A module is a folder D in the program folder's "kernel/modules", holding
 * the resource file D/D.vordares. That file may define script classes and
 * name shared libraries with "module" tags. At start the kernel compiles the
 * module's classes, loads its libraries and calls each library's exported
 * entry point
 *
 *     void initModule(const VordaServiceTable* services);
 *
 * once, with the table of kernel services below. Through
 * services->RegisterNative the library binds its own routines to the
 * `native` methods of script classes; the kernel calls those routines later,
 * on its main thread, whenever a script calls the method. The table stays
 * valid for the whole run, so a library may keep the pointer. A library is
 * never unloaded. See docs/modules.md ("Writing a module").
 *
 * This header is plain C and needs only <stdint.h>.
 */
#ifndef VORDA_MODULE_H
#define VORDA_MODULE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The kernel declares these itself, with its own definition of a value. */
#ifndef VORDA_KERNEL_VALUE_DECLARED
/* One slot of the script stack: a value of the script language (8 bytes).
 * A module never reads a value directly; it asks the services. */
typedef struct VordaValue VordaValue;

/* A native routine. `p` is the receiver slot of the call: on entry it holds
 * the object the method was called on, on return the call's result (a
 * routine that writes no result answers the receiver). `argc` is the number
 * of arguments passed; argument i, from 1 to argc, is ArgSlot(p, i). The
 * third word is always 0. Arguments belong to the caller, which releases
 * them after the routine returns: keep one with CopyValue. Never read an
 * argument beyond argc: compare argc first and return at once when too few
 * were passed. */
typedef void (*VordaNativeRoutine)(VordaValue* p, int32_t argc, int32_t reserved);
#endif

/* The type tags TypeOf answers. */
enum {
  VORDA_TYPE_NULL = 0,
  VORDA_TYPE_INT = 1,
  VORDA_TYPE_FLOAT = 2,
  VORDA_TYPE_OBJECT = 3, /* a script object, strings and arrays included */
  VORDA_TYPE_REF = 4,
  VORDA_TYPE_NATIVE = 5, /* an object of the kernel (a resource, a file, ...) */
  VORDA_TYPE_ERROR = 6,
  VORDA_TYPE_UNASSIGNED = 7 /* a variable never assigned */
};

/* The kernel's services, eight entries in this order. Every `slot` and
 * `value` argument is a slot the routine was given: p itself (ResultSlot) or
 * an argument slot ArgSlot(p, i) with 1 <= i <= argc. */
typedef struct VordaServiceTable {
  /* 0: binds `routine` to the native method `methodName` of the class named
   * `className` (a dotted name such as "modules.greeting.Greeting", or the
   * class's short name). Does nothing when no class has that name; a class
   * without a native method of that name gets nothing and the kernel shows
   * the message "... native function ... is undefined.". When two modules
   * bind the same method, the later one wins. */
  void (*RegisterNative)(const char* className, const char* methodName, VordaNativeRoutine routine);

  /* 1: the slot that holds the receiver and takes the result: p itself. */
  VordaValue* (*ResultSlot)(VordaValue* p);

  /* 2: the slot of argument i, counted from 1 (the first argument lies
   * directly below the receiver). Only for 1 <= i <= argc. */
  VordaValue* (*ArgSlot)(VordaValue* p, int32_t i);

  /* 3: the value's type tag (VORDA_TYPE_...). */
  uint8_t (*TypeOf)(const VordaValue* value);

  /* 4: the value as an integer, as the script language converts it: a float
   * is cut to an integer, an object reads as 1, null as 0. */
  int32_t (*AsInt)(const VordaValue* value);

  /* 5: the value as text, as the script's print shows it, in the kernel's
   * own encoding (Shift-JIS; plain ASCII stays ASCII). Writes at most
   * `bufferSize` bytes into `buffer`: the text, cut to bufferSize - 1 bytes
   * when longer (never inside a two-byte character), then a zero byte. With
   * bufferSize 0 it writes nothing and `buffer` may be NULL. Answers the
   * whole text's length in bytes, without the zero byte: a result of
   * bufferSize or more means the text was cut; a buffer of result + 1 bytes
   * holds all of it. So:
   *
   *     int32_t length = services->AsText(value, NULL, 0);
   *     char* text = malloc(length + 1);
   *     services->AsText(value, text, length + 1);
   */
  int32_t (*AsText)(const VordaValue* value, char* buffer, int32_t bufferSize);

  /* 6: assigns the value of `source` to `destination`, releasing what the
   * destination held and counting the new reference; with a NULL source the
   * destination becomes null. CopyValue(ResultSlot(p), ArgSlot(p, 1))
   * answers the first argument. */
  void (*CopyValue)(VordaValue* destination, const VordaValue* source);

  /* 7: stores an integer in the slot, releasing what it held; answers the
   * integer. SetIntValue(ResultSlot(p), n) answers n. */
  int32_t (*SetIntValue)(VordaValue* slot, int32_t value);
} VordaServiceTable;

/* The entry point a module library exports under the name "initModule". */
typedef void (*VordaInitModule)(const VordaServiceTable* services);

/* Put before the definition of initModule so that it is exported even when
 * the library is built with hidden symbols. */
#if defined(_WIN32)
#define VORDA_MODULE_EXPORT __declspec(dllexport)
#else
#define VORDA_MODULE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
}
#endif

#endif
