/*
 * Links the module folders found under the kernel's modules folder, each under "modules.<name>".
 * It then compiles that list and walks it, calling every loaded module library's exported
 * initModule with the service table. Folder names are sorted first so the linking order is the
 * same everywhere.
 */
#include "resources/kernel_modules.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/module_resource.h"
#include "resources/paths.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// A folder's name becomes the last part of "modules." + name, and is quoted
// into the tag that links its file: a "." would split the name, a '"' end
// the attribute.
bool CanNameAModule(const std::string& name) { return name.find_first_of(".\"") == std::string::npos; }

// The module file of folder D, D\D.vordares, found ignoring case.
std::optional<std::string> ModuleFileOf(const std::string& nativeFolder, const std::string& name) {
  // A folder D counts only when D/D.vordares exists, found ignoring case, and is a regular file.
  auto file = platform::FindPathIgnoringCase(nativeFolder + "/" + name + "/" + name + ".vordares");
  std::error_code error;
  if (!file || !std::filesystem::is_regular_file(*file, error)) return std::nullopt;
  return file;
}

}  // namespace

void TModuleInitializer::Visit(TResource* resource) {
  auto* module = dynamic_cast<TModuleRes*>(resource);
  // Entries that are not module libraries, or whose library has no handle, are passed over
  // silently.
  if (!module || !module->Library().handle) return;
  void* entry = platform::FindExportedRoutine(module->Library(), "initModule");
  if (!entry) {
    tools::PrintLine(tools::Translate("Module library skipped, it has no initModule: ") +
                     tools::NativePath(module->sourcePath));
    return;
  }
  reinterpret_cast<VordaInitModule>(entry)(&services_);
}

std::vector<std::string> ModuleFolderNames(const std::string& nativeFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // An error opening or reading the folder ends the loop, keeping the names found so far; a
  // missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(nativeFolder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    // An entry whose kind cannot be read counts as no folder.
    if (!it->is_directory(kindError)) continue;
    std::string name = it->path().filename().string();
    if (CanNameAModule(name)) names.push_back(name);
  }
  // Case-insensitive order, with ties broken by byte order: "Abc" comes before "abc" because 'A'
  // sorts below 'a'.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int order = platform::CompareIgnoringAsciiCase(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

void LoadKernelModules() {
  // Without a modules folder nothing new is linked, but an existing "modules" list is still
  // compiled and initialised.
  if (auto folder = platform::FindPathIgnoringCase(ToNativePath(KernelModulesFolder()))) {
    for (const std::string& name : ModuleFolderNames(*folder)) {
      if (auto file = ModuleFileOf(*folder, name))
        AddResourceFile(ToKernelPath(*file), "modules." + name, ResourceFileKind::Link);
    }
  }
  TResourceList* modules = FindList("modules");
  if (!modules) return;
  // Compiling comes first, so a class that fails raises before any initModule is called.
  modules->Initialize();
  TModuleInitializer initializer(ModuleServices());
  modules->ForEach(initializer);
}

}  // namespace vorda
