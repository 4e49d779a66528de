/*
 * Reads the kernel options shared by the kernel-starting commands: the memory limit, --stats and
 * the kernel folder.
 */
#include "app/kernel_options.h"

#include <cstdio>

#include "app/command_line.h"
#include "resources/program_folder.h"
#include "runtime/memory_budget.h"

namespace vorda::app {

bool ApplyKernelOptions(const Arguments& args) {
  // The value is in megabytes and is shifted to bytes: 64 gives 67108864, and 0 stays 0.
  if (args.Has("--memory-limit")) SetMemoryLimit(static_cast<size_t>(args.WholeNumber("--memory-limit", 0)) << 20);
  return args.Has("--stats");
}

std::optional<std::string> FindKernelFolder(const Arguments& args) {
  ProgramFolderSearch search = FindProgramFolder(args.Text("--kernel"));
  if (!search.folder) std::fprintf(stderr, "vorda %s: %s\n", args.CommandName().c_str(), NoKernelMessage(search).c_str());
  return search.folder;
}

}  // namespace vorda::app
