#include "resources/file_replacement.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "resources/paths.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* failure, const std::string& nativePath, const std::string& reason) {
  if (failure) *failure = nativePath + tools::Translate(reason);
  return false;
}

}  // namespace

bool ReplaceFileContent(const std::string& kernelPath, std::string_view content, std::string* failure) {
  return ReplaceNativeFileContent(ToNativePath(kernelPath), content, failure);
}

bool ReplaceNativeFileContent(const std::string& target, std::string_view content, std::string* failure) {
  // Beside the target, so that the rename stays on one file system and is
  // atomic there; named after this process, so that two programs writing
  // the same file at once (two games starting, each saving a class file)
  // never write into one half-written file.
  std::string fresh = target + ".vorda-saving-" + std::to_string(::getpid());
  std::error_code ec;
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(failure, target, ": cannot be written.");
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      fs::remove(fresh, ec);
      return Fail(failure, target, ": the new text could not be written whole; the file is left as it was.");
    }
  }
  // The new file takes over the old one's permissions.
  if (fs::exists(target, ec)) fs::permissions(fresh, fs::status(target, ec).permissions(), ec);
  fs::rename(fresh, target, ec);
  if (ec) {
    fs::remove(fresh, ec);
    return Fail(failure, target, ": the new text could not replace the file; the file is left as it was.");
  }
  return true;
}

}  // namespace vorda
