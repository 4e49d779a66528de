// Start-up's "Modules" step: every module folder D in the program folder's
// "kernel\modules" that holds D\D.vordares is hung under the list "modules"
// as "modules.D", the module classes are compiled, and every module library
// (`TModuleRes`) is handed the kernel's service table through its exported
// "initModule". Folders are taken in the order of their names (ASCII case
// ignored), so that when two modules bind the same native the same one wins
// on every machine: the later.
#pragma once

#include <string>
#include <vector>

#include "runtime/module_services.h"
#include "runtime/resource.h"

namespace vorda {

// Visits a resource tree and calls "initModule" of every module library in
// it with the service table; a library without that entry is skipped.
class TModuleInitializer : public TResourceIterator {
 public:
  explicit TModuleInitializer(const VordaServiceTable& services) : services_(services) {}
  void Visit(TResource* resource) override;

 private:
  const VordaServiceTable& services_;
};

// The module folders in a native folder, in the order they are loaded:
// sub-folders whose names can stand in a dotted name (no "."), sorted.
// Empty when the folder does not exist.
std::vector<std::string> ModuleFolderNames(const std::string& nativeFolder);

// Loads and initialises the kernel's modules. Without a "modules" list
// nothing is done. Raises ERuntimeError (as `Initialize` does) when a
// module class does not compile.
void LoadKernelModules();

}  // namespace vorda
