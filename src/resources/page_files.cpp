/*
 * Keeps the current page path in the shared resources context, collects the distinct source files
 * of a resource subtree, and hashes page files with the program-wide random generator. PageHash
 * and PageId each hold a KeepGeneratorState for their whole computation. Its destructor puts the
 * saved state back, so the generator's sequence outside these calls is untouched.
 */
#include "resources/page_files.h"

#include "platform/file_system.h"
#include "resources/paths.h"
#include "runtime/natives/random_generator.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"
#include "resources/resources_context.h"

namespace vorda {
namespace {

std::string& CurrentPage() { return Resources().currentPage; }

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Keeps the program-wide generator's state across a computation that
// reseeds it.
class KeepGeneratorState {
 public:
  KeepGeneratorState() : saved_(Random().State()) {}
  ~KeepGeneratorState() { Random().Reseed(saved_ ^ kRandomConstant); }  // state := saved
  KeepGeneratorState(const KeepGeneratorState&) = delete;
  KeepGeneratorState& operator=(const KeepGeneratorState&) = delete;

 private:
  uint32_t saved_;
};

}  // namespace

const std::string& CurrentPagePath() { return CurrentPage(); }
void SetCurrentPagePath(const std::string& kernelPath) { CurrentPage() = kernelPath; }

void TPageFileEnum::Visit(TResource* resource) {
  const std::string& path = resource->sourcePath;
  // emplace reports false for a path already seen ignoring case, so "Page.txt" followed by
  // "PAGE.TXT" keeps only "Page.txt".
  if (!path.empty() && seen_.emplace(path, true).second) files_.push_back(path);
}

uint32_t PageHash(const std::string& kernelPath) {
  // Libraries and music are large and never edited as pages.
  if (EndsWith(kernelPath, ".dll") || EndsWith(kernelPath, ".mid")) return 0;
  std::optional<std::string> found = platform::FindPathIgnoringCase(ToNativePath(kernelPath));
  if (!found) return 0;
  tools::PrintLine("hashCode .." + tools::NativePath(kernelPath));
  std::optional<std::string> content = platform::ReadWholeFile(*found);
  if (!content) return 0;
  // Made only after the file was read, so the early returns above never touch the generator.
  KeepGeneratorState keep;
  TRandomGenerator& random = Random();
  uint32_t sum = 0;
  uint32_t position = 0;
  for (unsigned char byte : *content) {
    // For example, byte 0x41 at position 2 seeds 2*256+65 = 577; the multiplication and the sum
    // both wrap at 32 bits.
    random.Reseed(position++ * 256u + byte);
    sum += random.Draw();
    sum += random.Draw();
  }
  // An empty file also answers 0, the same as a missing one.
  return sum;
}

int32_t PageId(uint32_t hash) {
  KeepGeneratorState keep;
  TRandomGenerator& random = Random();
  random.Reseed(hash);
  random.Draw();
  // The draw just above is discarded; the second draw, reinterpreted as signed, is the id.
  return static_cast<int32_t>(random.Draw());
}

uint32_t HashOfFiles(const std::vector<std::string>& kernelPaths) {
  uint32_t sum = 0;
  // Files that are missing or skipped add 0; the sum wraps.
  for (const std::string& path : kernelPaths) sum += PageHash(path);
  return sum;
}

}  // namespace vorda
