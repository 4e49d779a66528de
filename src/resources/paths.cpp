// Kernel path operations on plain strings, and where they meet the file system.
#include "resources/paths.h"

#include "resources/resources_context.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/file_system.h"

namespace vorda {
namespace {

// Plain ASCII ranges, independent of the C locale.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A kernel-form string the caller holds, as a path.
KernelPath Kernel(const std::string& text) { return KernelPath::FromKernel(text); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so it is not rescanned: "..." with ".." to "@"
  // gives "@.".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

ResourceFolders& Folders() { return Resources().folders; }

}  // namespace

bool IsAbsolute(const std::string& path) { return Kernel(path).IsAbsolute(); }

std::string StripSlash(const std::string& path) { return Kernel(path).WithoutTrailingSlash().Text(); }

std::string ParentDir(const std::string& path) { return Kernel(path).Parent().Text(); }

std::string BaseName(const std::string& path) { return Kernel(path).BaseName(); }

std::string FileNameOf(const std::string& path) { return Kernel(path).FileName(); }

std::string Resolve(const std::string& path, const std::string& base) {
  return Kernel(path).ResolvedAgainst(Kernel(base)).Text();
}

std::string MakeRelative(const std::string& path, const std::string& base) {
  return Kernel(path).RelativeTo(Kernel(base)).Text();
}

bool IsInside(const std::string& path, const std::string& folder) { return Kernel(path).IsInside(Kernel(folder)); }

// Checks containment on the kernel path form first, then where both lie on disk.
bool LiesWithin(const std::string& path, const std::string& folder) {
  if (!IsInside(path, folder)) return false;
  // On disk, symbolic links may lead elsewhere: compare where both really are.
  namespace fs = std::filesystem;
  std::error_code ec;
  // weakly_canonical resolves links in the existing leading part and keeps any missing tail as
  // written.
  fs::path realFolder = fs::weakly_canonical(ToNativePath(folder), ec);
  if (ec) return false;
  // A link to something missing counts as a plain name for weakly_canonical,
  // but a file written through it lands where it points: follow such links.
  fs::path leadsTo = ToNativePath(path);
  // Only links whose target is missing are followed by hand; after 40 hops the answer is false,
  // which also ends link cycles.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(leadsTo, ec)) && !fs::exists(leadsTo, ec); ++hops) {
    fs::path target = fs::read_symlink(leadsTo, ec);
    if (ec || hops == 40) return false;
    // A relative link target is taken from the link's own folder.
    leadsTo = target.is_absolute() ? target : leadsTo.parent_path() / target;
  }
  fs::path realPath = fs::weakly_canonical(leadsTo, ec);
  if (ec) return false;
  // The comparison runs by path components, not characters: folder /a/b and path /a/bc differ at
  // "b" versus "bc", so they answer false.
  auto [folderEnd, pathAt] = std::mismatch(realFolder.begin(), realFolder.end(), realPath.begin(), realPath.end());
  return folderEnd == realFolder.end();
}

bool SamePath(const std::string& a, const std::string& b) { return Kernel(a) == Kernel(b); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  // Only ASCII letters are compared ignoring case.
  return text.size() >= prefix.size() && platform::EqualIgnoringAsciiCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

std::string CommonDir(const std::string& a, const std::string& b) { return Kernel(a).CommonFolder(Kernel(b)).Text(); }

bool MakeDirs(const std::string& folder) {
  // An empty name answers false without touching the file system.
  if (folder.empty()) return false;
  std::filesystem::path native(ToNativePath(folder));
  std::error_code ec;
  std::filesystem::create_directories(native, ec);
  // The answer comes from is_directory, so a folder that already existed counts as true, and an
  // error from create_directories is not returned.
  return std::filesystem::is_directory(native, ec);
}

std::string TempFileFor(const std::string& path, const std::string& prefix) {
  // ".." becomes "@", then everything but letters, digits, '@' and '_' is dropped; for example
  // "..\Games\Level 1.pag" gives "@GamesLevel1pag".
  std::string name = ReplaceAll(MakeRelative(path, ProgramFolder()), "..", "@");
  std::erase_if(name, [](char c) { return !(c == '@' || c == '_' || IsAsciiLetter(c) || IsAsciiDigit(c)); });
  return Resolve(prefix + name, TempFolder());
}

std::string ToNativePath(const std::string& kernelPath) { return Kernel(kernelPath).Native(); }

std::string ToKernelPath(const std::string& nativePath) { return KernelPath::FromNative(nativePath).Text(); }

std::string NamedPath(std::string_view path) { return KernelPath::Named(path).Text(); }

const std::string& ProgramFolder() {
  // Read from the platform once and cached; SetProgramFolder replaces it at any time.
  std::optional<std::string>& program = Folders().program;
  if (!program) program = StripSlash(ToKernelPath(platform::ProgramDirectory()));
  return *program;
}

void SetProgramFolder(const std::string& kernelPath) { Folders().program = kernelPath; }

const std::string& BaseDirectory() {
  const std::optional<std::string>& base = Folders().base;
  // Falls back to the program folder until SetBaseDirectory is called.
  return base ? *base : ProgramFolder();
}

void SetBaseDirectory(const std::string& kernelPath) { Folders().base = kernelPath; }

const std::string& WritableFolder() {
  const std::optional<std::string>& writable = Folders().writable;
  // Falls back to the program folder until SetWritableFolder is called.
  return writable ? *writable : ProgramFolder();
}

void SetWritableFolder(const std::string& kernelPath) { Folders().writable = kernelPath; }

std::string TempFolder() {
  // The folder is made on every call; the path is answered whether or not MakeDirs succeeded.
  std::string folder = Resolve("Temp", WritableFolder());
  MakeDirs(folder);
  return folder;
}

}  // namespace vorda
