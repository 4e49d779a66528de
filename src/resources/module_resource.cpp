#include "resources/module_resource.h"

#include "platform/file_system.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resources_context.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// A module library is native code run inside the kernel: it is loaded only
// when the user installed it, that is from a module file in the kernel's
// modules folder naming a library in that folder.
bool MayLoadLibrary(const std::string& library) {
  const std::string taggedIn = Resources().LoadingFile();
  if (!taggedIn.empty() && LiesWithin(taggedIn, KernelModulesFolder()) && LiesWithin(library, KernelModulesFolder()))
    return true;
  tools::PrintLine(tools::NativePath(taggedIn.empty() ? library : taggedIn) +
                   tools::Translate(": module libraries are loaded only from the kernel's modules folder: ") +
                   tools::NativePath(library));
  return false;
}

// Loads the library a "module" tag names. One that is missing or cannot be
// loaded leaves the resource without it; the system log says why, for the
// module's writer, and start-up goes on.
TResource* MakeModule(const TSGML& node, const std::string& baseDirectory) {
  std::string library = Resolve(NamedPath(node.Attribute("src")), baseDirectory);
  if (library.empty() || !MayLoadLibrary(library)) return new TModuleRes({});
  platform::SharedLibrary loaded;
  if (auto found = platform::FindPathIgnoringCase(ToNativePath(library))) {
    loaded = platform::LoadSharedLibrary(*found);
  } else {
    loaded.failure = tools::Translate("no such file");
  }
  if (!loaded.handle)
    tools::PrintLine(tools::Translate("Module library skipped, it cannot be loaded: ") + tools::NativePath(library) +
                     " (" + loaded.failure + ")");
  return new TModuleRes(std::move(loaded));
}

}  // namespace

std::string KernelModulesFolder() { return ProgramFolder() + "\\kernel\\modules"; }

void RegisterModuleTag() { RegisterTagMaker("module", MakeModule); }

}  // namespace vorda
