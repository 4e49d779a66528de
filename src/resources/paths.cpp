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

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The backslash-separated components; trailing empty ones are dropped.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

ResourceFolders& Folders() { return Resources().folders; }

}  // namespace

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && path[0] == '\\') return true;
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\';
}

std::string StripSlash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

std::string ParentDir(const std::string& path) {
  std::string stripped = StripSlash(path);
  size_t slash = stripped.rfind('\\');
  return slash == std::string::npos ? std::string() : StripSlash(stripped.substr(0, slash + 1));
}

std::string BaseName(const std::string& path) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

std::string Resolve(const std::string& path, const std::string& base) {
  if (path.empty() || IsAbsolute(path)) return path;
  if (base.empty()) return "";
  std::string result = StripSlash(base);
  for (const std::string& part : Components(path)) {
    if (part == "..")
      result = ParentDir(result);
    else if (part != ".")
      result += "\\" + part;
  }
  return result;
}

std::string MakeRelative(const std::string& path, const std::string& base) {
  if (!IsAbsolute(path)) return path;
  std::string p = StripSlash(path);
  std::string b = StripSlash(base);
  std::string result;
  if (b.empty()) return p;
  while (!IsInside(p, b)) {
    b = ParentDir(b);
    if (b.empty()) return p;
    result += "..\\";
  }
  if (p.size() > b.size() + 1) result += p.substr(b.size() + 1);
  return result;
}

bool IsInside(const std::string& path, const std::string& folder) {
  std::string p = platform::LowerAscii(StripSlash(path));
  std::string f = platform::LowerAscii(StripSlash(folder));
  if (f.empty()) return false;
  return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\');
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  if (!IsInside(path, folder)) return false;
  // On disk, symbolic links may lead elsewhere: compare where both really are.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path realFolder = fs::weakly_canonical(ToNativePath(folder), ec);
  if (ec) return false;
  fs::path realPath = fs::weakly_canonical(ToNativePath(path), ec);
  if (ec) return false;
  auto [folderEnd, pathAt] = std::mismatch(realFolder.begin(), realFolder.end(), realPath.begin(), realPath.end());
  return folderEnd == realFolder.end();
}

bool SamePath(const std::string& a, const std::string& b) {
  return platform::LowerAscii(StripSlash(a)) == platform::LowerAscii(StripSlash(b));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && platform::LowerAscii(text.substr(0, prefix.size())) == platform::LowerAscii(prefix);
}

std::string CommonDir(const std::string& a, const std::string& b) {
  for (std::string candidate = a; !candidate.empty() && !b.empty(); candidate = ParentDir(candidate)) {
    if (IsInside(candidate, b)) return b;
    if (IsInside(b, candidate)) return candidate;
  }
  return "";
}

bool MakeDirs(const std::string& folder) {
  if (folder.empty()) return false;
  std::filesystem::path native(ToNativePath(folder));
  std::error_code ec;
  std::filesystem::create_directories(native, ec);
  return std::filesystem::is_directory(native, ec);
}

std::string TempFileFor(const std::string& path, const std::string& prefix) {
  std::string name = ReplaceAll(MakeRelative(path, ProgramFolder()), "..", "@");
  std::erase_if(name, [](char c) { return !(c == '@' || c == '_' || IsAsciiLetter(c) || IsAsciiDigit(c)); });
  return Resolve(prefix + name, TempFolder());
}

std::string ToNativePath(const std::string& kernelPath) {
  if (kernelPath.empty()) return "";
  std::string native = kernelPath;
  std::replace(native.begin(), native.end(), '\\', '/');
  return platform::ResolvePathIgnoringCase(native);
}

std::string ToKernelPath(const std::string& nativePath) {
  std::string kernel = nativePath;
  std::replace(kernel.begin(), kernel.end(), '/', '\\');
  return kernel;
}

const std::string& ProgramFolder() {
  std::optional<std::string>& program = Folders().program;
  if (!program) program = StripSlash(ToKernelPath(platform::ProgramDirectory()));
  return *program;
}

void SetProgramFolder(const std::string& kernelPath) { Folders().program = kernelPath; }

const std::string& BaseDirectory() {
  const std::optional<std::string>& base = Folders().base;
  return base ? *base : ProgramFolder();
}

void SetBaseDirectory(const std::string& kernelPath) { Folders().base = kernelPath; }

const std::string& WritableFolder() {
  const std::optional<std::string>& writable = Folders().writable;
  return writable ? *writable : ProgramFolder();
}

void SetWritableFolder(const std::string& kernelPath) { Folders().writable = kernelPath; }

std::string TempFolder() {
  std::string folder = Resolve("Temp", WritableFolder());
  MakeDirs(folder);
  return folder;
}

}  // namespace vorda
