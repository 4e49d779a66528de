// The resource of a "module" tag (`TModuleRes`): a shared library of native
// code that a kernel module brings. The library is loaded when the resource
// is made, from its "src" attribute resolved against the folder of the file
// holding the tag, and stays loaded for the rest of the run. Only a module's
// own resource file in the program folder's "kernel\modules" may load one:
// a page or a game that names a library gets a resource without it.
#pragma once

#include <utility>

#include "platform/shared_library.h"
#include "runtime/resource.h"

namespace vorda {

class TModuleRes : public TResource {
 public:
  explicit TModuleRes(platform::SharedLibrary library) : library_(std::move(library)) {}
  const char* KindName() const override { return "TModuleRes"; }

  // The loaded library; its handle is none when it was not loaded.
  const platform::SharedLibrary& Library() const { return library_; }

 private:
  platform::SharedLibrary library_;
};

// The folder modules are loaded from: "kernel\modules" in the program folder.
std::string KernelModulesFolder();

// Teaches the resource factory the "module" tag.
void RegisterModuleTag();

}  // namespace vorda
