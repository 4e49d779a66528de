/*
 * Finds the folder that holds kernel/resource.vordares and chooses a folder the kernel can write
 * into. Each candidate folder is made absolute, lexically normalised and recorded in the search's
 * list, whether or not it holds the kernel. A candidate is accepted once that file is found
 * ignoring case, and the first one accepted ends the search. The one-argument overloads take the
 * environment, the executable's folder and the build's source directory, and hand them to the
 * four-argument forms, which can be called with any values.
 */
#include "resources/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_system.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

// How many folders above the executable the source-tree layout may lie
// (build/<kind>/src/app/vorda is four below the checkout).
constexpr int kSourceTreeLevels = 6;

bool HoldsKernel(const fs::path& folder) {
  return platform::FindPathIgnoringCase((folder / "kernel" / "resource.vordares").string()).has_value();
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

ProgramFolderSearch FindProgramFolder(const std::string& explicitFolder, const std::string& home,
                                      const std::string& executableFolder, const std::string& builtFrom) {
  ProgramFolderSearch search;
  auto tryFolder = [&search](const fs::path& folder) {
    std::error_code ec;
    fs::path normal = fs::absolute(folder, ec).lexically_normal();
    std::string text = normal.string();
    // Normalising can leave a trailing '/' (for example "/opt/x/.." becomes "/opt/"), so it is
    // dropped and the searched entries read alike; "/" alone is kept.
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    search.searched.push_back(text);
    if (HoldsKernel(normal)) search.folder = text;
    return search.folder.has_value();
  };
  // An explicit folder or VORDA_HOME ends the search even when it holds no kernel, so a wrong
  // setting is reported rather than another kernel being used.
  if (!explicitFolder.empty()) {
    tryFolder(explicitFolder);
    return search;
  }
  if (!home.empty()) {
    tryFolder(home);
    return search;
  }
  fs::path executable(executableFolder);
  if (tryFolder(executable / ".." / "share" / "vorda")) return search;
  fs::path folder = executable;
  // Walks up at most kSourceTreeLevels folders, starting with the executable's own; at the root
  // the parent equals the folder, so /a/b tries /a/b, /a and / and then stops.
  for (int up = 0; up < kSourceTreeLevels && !folder.empty(); ++up) {
    if (tryFolder(folder)) return search;
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  if (!builtFrom.empty()) tryFolder(builtFrom);
  return search;
}

ProgramFolderSearch FindProgramFolder(const std::string& explicitFolder) {
  return FindProgramFolder(explicitFolder, Environment("VORDA_HOME"), platform::ProgramDirectory(), VORDA_SOURCE_DIR);
}

std::string NoKernelMessage(const ProgramFolderSearch& search) {
  std::string message = "No kernel found: none of these folders holds kernel/resource.vordares:\n";
  for (const std::string& folder : search.searched) message += "  " + folder + "\n";
  message += "Point at the folder that holds kernel/ with --kernel DIR or the environment variable VORDA_HOME.";
  return message;
}

std::string ChooseWritableFolder(const std::string& programFolder,
                                 const std::function<bool(const std::string&)>& isWritable,
                                 const std::string& xdgStateHome, const std::string& home) {
  // Only an unwritable program folder leads on: XDG_STATE_HOME first, then HOME, then the system
  // temporary folder. A failure to create the folder is ignored, and its path is answered anyway.
  if (isWritable(programFolder)) return programFolder;
  fs::path state;
  if (!xdgStateHome.empty())
    state = fs::path(xdgStateHome) / "vorda";
  else if (!home.empty())
    state = fs::path(home) / ".local" / "state" / "vorda";
  else
    state = fs::temp_directory_path() / "vorda";
  std::error_code ec;
  fs::create_directories(state, ec);
  return state.string();
}

std::string ChooseWritableFolder(const std::string& programFolder) {
  // access with W_OK asks the operating system whether the current user may write into the folder.
  auto writable = [](const std::string& folder) { return access(folder.c_str(), W_OK) == 0; };
  return ChooseWritableFolder(programFolder, writable, Environment("XDG_STATE_HOME"), Environment("HOME"));
}

}  // namespace vorda
