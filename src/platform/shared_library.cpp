/*
 * Wraps dlopen and dlsym. When a load fails, the library keeps a null handle and the loader's
 * reason, and every lookup in it answers nullptr.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace vorda::platform {

SharedLibrary LoadSharedLibrary(const std::string& nativePath) {
  SharedLibrary library;
  library.handle = dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) {
    const char* reason = dlerror();
    library.failure = reason ? reason : "cannot be loaded";
  }
  return library;
}

void* FindExportedRoutine(const SharedLibrary& library, const char* name) {
  if (!library.handle) return nullptr;
  return dlsym(library.handle, name);
}

}  // namespace vorda::platform
