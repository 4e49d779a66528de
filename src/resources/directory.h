// Folder listing by pattern: the files of a folder whose names match a mask
// such as "*.vordares", and the folder's sub-folders.
#pragma once

#include <string>
#include <vector>

namespace vorda {

class TDirectory {
 public:
  // `pattern` is a kernel path: the folder, a backslash and a file mask in
  // which "*" stands for any run of characters and "?" for one; letter case
  // is ignored, and "*.*" matches every name. A missing folder lists nothing.
  explicit TDirectory(const std::string& pattern);

  // Names of the matching files, in the order the file system gives them.
  const std::vector<std::string>& Files() const { return files_; }
  // Names of every sub-folder of the pattern's folder ("." and ".." left
  // out), in the order the file system gives them.
  const std::vector<std::string>& Folders() const { return folders_; }

  // True when `name` matches the file mask.
  static bool MatchesMask(const std::string& name, const std::string& mask);

 private:
  std::vector<std::string> files_;
  std::vector<std::string> folders_;
};

}  // namespace vorda
