/*
 * Maps the file names and URLs scripts give to native paths. A name is first cleaned as text, then
 * resolved on disk and checked component by component against the allowed folders. Every public
 * lookup goes through NativePathWithin, which answers the resolved path, so callers act on exactly
 * what was checked. Move and delete also refuse the "files" folder itself, which is what an empty
 * or fully stripped name leads to.
 */
#include "resources/script_files.h"

#include <algorithm>
#include <filesystem>

#include "resources/paths.h"
#include "resources/project_manager.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

void RemoveAll(std::string& text, std::string_view what) {
  // The search restarts where text was removed, so pieces joined by a removal are caught too:
  // "a...b" becomes "a.b", and "...." becomes empty.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// Where a native path really leads; the missing tail is kept as spelled.
std::optional<fs::path> RealPath(const std::string& nativePath) {
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists. An error answers nothing, which every
  // caller treats as refusal.
  fs::path real = fs::weakly_canonical(nativePath, ec);
  if (ec) return std::nullopt;
  return real;
}

bool Contains(const fs::path& folder, const fs::path& path) {
  // Paths are compared by component, so "/x/files2" is not inside "/x/files"; a path equal to the
  // folder counts as inside.
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

// A file that exists (a folder, a device or a link counts too).
bool Exists(const std::string& nativePath) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts.
  return fs::exists(fs::symlink_status(nativePath, ec));
}

}  // namespace

std::string FilesFolder() { return Resolve("files", BaseDirectory()); }

std::string CleanScriptFileName(std::string_view name) {
  std::string cleaned(name);
  RemoveAll(cleaned, "\\");
  RemoveAll(cleaned, ":");
  RemoveAll(cleaned, "..");
  std::string path = "files";
  size_t start = 0;
  // Example: "a//b/../c" loses ".." to become "a//b//c" and yields "files\a\b\c"; an empty name
  // yields "files" alone.
  while (start <= cleaned.size()) {
    size_t slash = std::min(cleaned.find('/', start), cleaned.size());
    if (slash > start) path += "\\" + cleaned.substr(start, slash - start);
    start = slash + 1;
  }
  return Resolve(path, BaseDirectory());
}

std::optional<std::string> NativePathWithin(const std::string& kernelPath, const std::vector<std::string>& folders) {
  if (kernelPath.empty()) return std::nullopt;
  std::optional<fs::path> real = RealPath(ToNativePath(kernelPath));
  if (!real) return std::nullopt;
  for (const std::string& folder : folders) {
    // The textual check runs first, and a folder is resolved only when the path passes it. The
    // first folder that really contains the path wins.
    if (folder.empty() || !IsInside(kernelPath, folder)) continue;
    std::optional<fs::path> realFolder = RealPath(ToNativePath(folder));
    if (realFolder && Contains(*realFolder, *real)) return real->string();
  }
  return std::nullopt;
}

std::optional<std::string> ScriptFilePath(std::string_view name) {
  return NativePathWithin(CleanScriptFileName(name), {FilesFolder()});
}

bool ScriptFileExists(std::string_view name) {
  std::optional<std::string> path = ScriptFilePath(name);
  std::error_code ec;
  // Folders, anything else that is not a regular file, and a failed status query all answer false.
  return path && fs::is_regular_file(*path, ec);
}

// The "files" folder itself is never moved nor deleted: only what it holds.
bool MoveScriptFile(std::string_view from, std::string_view to) {
  std::optional<std::string> source = ScriptFilePath(from), target = ScriptFilePath(to);
  if (!source || !target || !Exists(*source)) return false;
  std::optional<fs::path> files = RealPath(ToNativePath(FilesFolder()));
  // The resolved paths are compared with the resolved files folder, so the folder itself is
  // refused under any spelling that leads there.
  if (!files || fs::path(*source) == *files || fs::path(*target) == *files) return false;
  std::error_code ec;
  fs::rename(*source, *target, ec);
  return !ec;
}

bool DeleteScriptFile(std::string_view name) {
  std::optional<std::string> path = ScriptFilePath(name);
  if (!path || !Exists(*path)) return false;
  std::optional<fs::path> files = RealPath(ToNativePath(FilesFolder()));
  if (!files || fs::path(*path) == *files) return false;
  std::error_code ec;
  // A non-empty folder is not removed and answers false; remove also answers false for a file
  // already gone.
  return fs::remove(*path, ec) && !ec;
}

std::string ProjectFolder() {
  const TPrjManager& projects = TPrjManager::Instance();
  return projects.IsOpen() ? ParentDir(projects.ProjectFilePath()) : BaseDirectory();
}

std::optional<std::string> MemoryCardPath(std::string_view url) {
  std::string path = Resolve(NamedPath(url), BaseDirectory());
  // The URL is first resolved against the page's folder, then accepted in either the project's
  // folder or the page's folder.
  return NativePathWithin(path, {ProjectFolder(), BaseDirectory()});
}

}  // namespace vorda
