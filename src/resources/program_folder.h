// Where the kernel lives and where it writes. The program folder holds
// "kernel/resource.vordares" (and later the message table and the user
// project); it is looked for in this order:
//   1. the folder given on the command line (--kernel DIR);
//   2. the environment variable VORDA_HOME;
//   3. the install layout beside the executable: <exe>/../share/vorda;
//   4. the source tree: the executable's folder and the folders above it;
//   5. the source tree the program was built from (so that a build made
//      outside the checkout runs from anywhere).
// An explicit folder (1 or 2) that holds no kernel is an error of its own:
// the search does not go on past it.
//
// What the kernel writes (the log, the temporary folder) goes to the program
// folder when it can be written, and otherwise to a per-user folder, so that
// an installed, read-only copy works.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorda {

struct ProgramFolderSearch {
  std::optional<std::string> folder;  // native path, when found
  std::vector<std::string> searched;  // every folder looked in, in order
};

// Looks for the program folder; `explicitFolder` is --kernel's (or empty),
// `home` VORDA_HOME's (or empty), `executableFolder` the running program's,
// `builtFrom` the source tree of the build (or empty).
ProgramFolderSearch FindProgramFolder(const std::string& explicitFolder, const std::string& home,
                                      const std::string& executableFolder, const std::string& builtFrom = "");
// The same with VORDA_HOME and the executable's folder from the system.
ProgramFolderSearch FindProgramFolder(const std::string& explicitFolder);

// The error for a search that found nothing: the folders looked in and the
// two ways to point at a kernel.
std::string NoKernelMessage(const ProgramFolderSearch& search);

// Where the kernel writes (native path): the program folder when
// `isWritable` says so, else $XDG_STATE_HOME/vorda, else
// $HOME/.local/state/vorda (created when missing).
std::string ChooseWritableFolder(const std::string& programFolder,
                                 const std::function<bool(const std::string&)>& isWritable,
                                 const std::string& xdgStateHome, const std::string& home);
// The same with the environment and the file system's own answer.
std::string ChooseWritableFolder(const std::string& programFolder);

}  // namespace vorda
