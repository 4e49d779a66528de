// Stand-ins for natives of the root class whose substance belongs to
// subsystems not built yet: files. Each keeps the arity rule and answers a
// neutral value (0, or the receiver) without any other effect. STAND-IN:
// every routine in this file is replaced by the subsystem that owns it.
#include "runtime/natives/core_natives.h"
#include "runtime/native_interface.h"

namespace vorda::natives {

// STAND-IN (files): no file is found, moved or deleted.
void FileExists(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, 0);
}
void MoveFile(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  SetInt(*p, 0);
}
void DeleteFile(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, 0);
}

}  // namespace vorda::natives
