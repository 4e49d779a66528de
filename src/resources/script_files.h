// Where the files a script names may be. Text and byte files live in the
// folder "files" beside the open page: a script's name is cleaned (every
// backslash, colon and ".." removed, then split at "/", empty pieces
// skipped) and put below that folder. Memory cards and map files are named
// by a resource's URL and must lie in the open project's folder or the
// page's folder.
//
// The cleaned text alone cannot leave its folder, but the disk can: a
// symbolic link inside "files" may lead anywhere. So every name is also
// followed on disk to where it really leads (links and letter case
// resolved), and refused unless that lies inside the allowed folder; the
// file is then opened by that resolved path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// The folder "files" of the open page (kernel form).
std::string FilesFolder();
// The cleaned kernel path of a script's file name, below FilesFolder().
std::string CleanScriptFileName(std::string_view name);

// The resolved native path of `kernelPath` when it really lies inside one of
// `folders` (kernel form); nothing when it leads outside them all or cannot
// be resolved.
std::optional<std::string> NativePathWithin(const std::string& kernelPath, const std::vector<std::string>& folders);
// The resolved native path of a script's file name, below "files".
std::optional<std::string> ScriptFilePath(std::string_view name);

// The Object natives' work, on cleaned names; each false when refused.
bool ScriptFileExists(std::string_view name);
bool MoveScriptFile(std::string_view from, std::string_view to);
bool DeleteScriptFile(std::string_view name);

// The folder of the open project file, or the base directory when no
// project is open.
std::string ProjectFolder();
// The native path of a memory card or map file named by a URL (absolute, or
// relative to the page's folder) when it lies inside the project's or the
// page's folder.
std::optional<std::string> MemoryCardPath(std::string_view url);

}  // namespace vorda
