// Loading a shared library into the running program and finding a routine
// it exports: the kernel's modules are libraries of native code that the
// kernel loads at start. A loaded library is never closed; it stays in the
// process until the program ends, since the routines it registered may be
// called at any time.
#pragma once

#include <string>

namespace vorda::platform {

struct SharedLibrary {
  void* handle = nullptr;  // none when the library could not be loaded
  std::string failure;     // the loader's reason when it could not
};

// Loads the library at a native path, resolving every symbol at once (so
// that a library missing one fails here rather than when a routine runs).
SharedLibrary LoadSharedLibrary(const std::string& nativePath);

// The address the library exports under `name`, or nullptr.
void* FindExportedRoutine(const SharedLibrary& library, const char* name);

}  // namespace vorda::platform
