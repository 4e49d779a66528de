// Folder listing over std::filesystem.
#include "resources/directory.h"
#include "platform/ascii_case.h"

#include <filesystem>

#include "resources/paths.h"

namespace vorda {
namespace {

// Wildcard match with backtracking to the last "*".
bool Wildcard(const std::string& name, const std::string& mask) {
  // n and m walk the name and the mask; starMask and starName keep the last "*" and the name
  // position it was tried from, so a mismatch can retry with that star taking one more character.
  size_t n = 0, m = 0;
  size_t starMask = std::string::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || platform::LowerAscii(mask[m]) == platform::LowerAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string::npos) {
      // For "ab.txt" against "*.txt", the star first takes nothing, "." fails against "a", and
      // this step retries with the star taking "a", then "ab", until ".txt" lines up.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool TDirectory::MatchesMask(const std::string& name, const std::string& mask) {
  return mask == "*.*" || Wildcard(name, mask);
}

TDirectory::TDirectory(const std::string& pattern) {
  // Split at the last backslash: without one the current folder is listed, and with one at the
  // start the root is listed.
  size_t slash = pattern.rfind('\\');
  std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash);
  std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::filesystem::path native = slash == 0 ? "/" : folder.empty() ? "." : ToNativePath(folder);

  std::error_code ec;
  // Any error opening or advancing the iterator ends the listing, so an unreadable or missing
  // folder gives what was gathered so far.
  for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Sub-folders are collected whatever the mask; only other entries are matched against it.
    if (it->is_directory(ec))
      folders_.push_back(name);
    else if (MatchesMask(name, mask))
      files_.push_back(name);
  }
}

}  // namespace vorda
