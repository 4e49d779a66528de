// The files of pages and their hash codes. The page lifecycle records here
// which page file is loaded; the enumerator collects the distinct files a
// subtree was read from; the hash code of a file (and of a list of files)
// tells whether a page, a project or the kernel changed.
//
// The hash of a file is formed with the script world's random generator,
// reseeded for every byte: for the byte b at position i (from 0) the seed is
// i x 256 + b (wrapping at 32 bits), and the two draws that follow are added
// to the sum (wrapping at 32 bits). The identification number of a hash
// reseeds the generator with the hash, discards one draw and answers the
// second. Both leave the generator in the state they found it in, so that
// asking for a hash never changes the random sequence a game sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "runtime/resource.h"

namespace vorda {

// The absolute kernel path of the loaded page file; empty before the first.
const std::string& CurrentPagePath();
void SetCurrentPagePath(const std::string& kernelPath);

// Collects the distinct non-empty source paths of the resources it visits
// (compared ignoring case), in the order they were first met.
class TPageFileEnum : public TResourceIterator {
 public:
  void Visit(TResource* resource) override;
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<std::string> files_;
  platform::MapIgnoringAsciiCase<bool> seen_;
};

// The hash code of a file: 0 when it does not exist, cannot be read or ends
// in ".dll" or ".mid" (such a file is not read); "hashCode .." and the path
// go to the system log before a file is read.
uint32_t PageHash(const std::string& kernelPath);
// The identification number shown for a hash.
int32_t PageId(uint32_t hash);
// The wrapping sum of the files' hash codes.
uint32_t HashOfFiles(const std::vector<std::string>& kernelPaths);

}  // namespace vorda
