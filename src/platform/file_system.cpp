// Case-insensitive path resolution and small file helpers over std::filesystem.
#include "platform/file_system.h"
#include "platform/ascii_case.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorda::platform {
namespace fs = std::filesystem;
namespace {

// Walks the components; `complete` tells whether every component was found.
std::string Resolve(const std::string& nativePath, bool& complete) {
  complete = true;
  // Most paths exist as spelled: one look answers them. (Only a plain path:
  // the walk below would write "a//b" or "a/" differently.)
  std::error_code exactError;
  // The path is returned as spelled only when it has no doubled slash, is longer than one
  // character, has no trailing slash and exists; a dangling symbolic link counts, since
  // symlink_status does not follow it.
  if (nativePath.find("//") == std::string::npos && nativePath.size() > 1 && nativePath.back() != '/' &&
      fs::exists(fs::symlink_status(nativePath, exactError)))
    return nativePath;
  fs::path path(nativePath);
  fs::path resolved = path.root_path();
  bool missing = false;
  std::error_code ec;
  // For /Data/stage.CMML, where the disk holds /data/stage.cmml, the walk lists / and matches
  // data, then lists /data and matches stage.cmml.
  for (const fs::path& part : path.relative_path()) {
    const std::string name = part.string();
    // Dot components, and every component after the first missing one, are appended as spelled
    // without looking at the disk.
    if (missing || name == "." || name == "..") {
      resolved /= part;
      continue;
    }
    fs::path exact = resolved / part;
    if (fs::exists(fs::symlink_status(exact, ec))) {
      resolved = exact;
      continue;
    }
    bool found = false;
    // A relative path starts from an empty resolved path, so its first component is searched in
    // the working directory.
    fs::path dir = resolved.empty() ? fs::path(".") : resolved;
    // A directory that cannot be listed ends the search quietly, and the component counts as
    // missing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (platform::EqualIgnoringAsciiCase(it->path().filename().string(), name)) {
        resolved /= it->path().filename();
        found = true;
        break;
      }
    }
    if (!found) {
      resolved /= part;
      missing = true;
      complete = false;
    }
  }
  return resolved.string();
}

}  // namespace

std::optional<std::string> FindPathIgnoringCase(const std::string& nativePath) {
  if (nativePath.empty()) return std::nullopt;
  bool complete = false;
  std::string resolved = Resolve(nativePath, complete);
  std::error_code ec;
  // This second check follows symbolic links, so a link whose target is gone is not found.
  if (!complete || !fs::exists(resolved, ec)) return std::nullopt;
  return resolved;
}

std::string ResolvePathIgnoringCase(const std::string& nativePath) {
  bool complete = false;
  return Resolve(nativePath, complete);
}

FileContent ReadFile(const std::string& nativePath, uint64_t maxBytes) {
  std::error_code ec;
  fs::file_status status = fs::status(nativePath, ec);
  if (ec || !fs::exists(status)) return {std::nullopt, ReadFailure::Missing};
  if (!fs::is_regular_file(status)) return {std::nullopt, ReadFailure::NotAFile};
  uint64_t size = fs::file_size(nativePath, ec);
  if (ec) return {std::nullopt, ReadFailure::Unreadable};
  // The size is checked before opening, so an oversized regular file is refused without being
  // read.
  if (size > maxBytes) return {std::nullopt, ReadFailure::TooLarge};
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return {std::nullopt, ReadFailure::Unreadable};
  std::string text;
  text.reserve(size);
  // Reads no more than the bound even when the file grows meanwhile.
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // The bound is checked again after each chunk because the file may grow after file_size; at
    // most one 64 KiB chunk beyond the bound is held before the read fails.
    if (text.size() > maxBytes) return {std::nullopt, ReadFailure::TooLarge};
  }
  if (in.bad()) return {std::nullopt, ReadFailure::Unreadable};
  return {std::move(text), ReadFailure::None};
}

std::optional<std::string> ReadWholeFile(const std::string& nativePath) { return ReadFile(nativePath).text; }

std::string ReadFailureText(ReadFailure failure, uint64_t maxBytes) {
  switch (failure) {
    case ReadFailure::None:
      return "";
    case ReadFailure::Missing:
      return " is not found.";
    case ReadFailure::NotAFile:
      return " is not a file.";
    case ReadFailure::TooLarge:
      // The shift rounds down to whole MiB: the default 64 << 20 shows as 64.
      return " is too large (more than " + std::to_string(maxBytes >> 20) + " MiB).";
    case ReadFailure::Unreadable:
      return " cannot be read.";
  }
  return "";
}

std::string ProgramDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the working directory is answered instead; if that fails too,
  // the answer is empty.
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

}  // namespace vorda::platform
