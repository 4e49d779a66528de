// Any byte string as a class file, read into a class of the kernel library's
// world and relinked. Whatever the bytes, reading must neither crash nor
// trip a sanitizer: a file that cannot be used is refused, one that is
// damaged raises the reader's error. Inputs whose last byte is odd get their
// checksum made right first, so that the reader's own checks are reached
// and not only the checksum; the key the file is checked against is taken
// from the file itself for the same reason.
//
// With VORDA_CLASS_FILE_SEEDS=DIR set, start-up writes the class files of the
// kernel library's classes into DIR, to seed the corpus (fuzz/run.sh does).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "compiler/class_file.h"
#include "compiler/source_evaluation.h"
#include "kernel/startup.h"
#include "resources/class_file_cache.h"
#include "resources/program_folder.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/runtime_error.h"
#include "tools/report/system_log.h"

using namespace vorda;

namespace {

uint64_t Little(const std::string& bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// Writes the class file of every compiled class below `resource` into `folder`.
void WriteSeeds(TResource* resource, const std::string& folder) {
  if (auto* cls = dynamic_cast<TRTTI*>(resource)) {
    if (cls->compiled && cls->BodyCode()) {
      std::ofstream(folder + "/" + cls->Name(), std::ios::binary) << compiler::WriteClassFile(*cls, {});
    }
    return;
  }
  if (auto* list = dynamic_cast<TResourceList*>(resource))
    for (auto it = list->Iterator(); it->HasNext();) WriteSeeds(it->Next(), folder);
}

TRTTI* StartOnce() {
  static TRTTI* fuzzed = [] {
    tools::SetLogSink({[](std::string_view) {}, [](std::string_view) {}, [](std::string_view) {}});
    tools::SetEchoToConsole(false);
    ClassFilesEnabled() = false;  // the kernel compiles from source, leaving no files behind
    ProgramFolderSearch search = FindProgramFolder("");
    if (!search.folder || !StartKernelLibrary(*search.folder)) std::abort();
    tools::SetLogFile("");
    compiler::SetImplicitSuperclass(Kernel().object);
    if (const char* seeds = std::getenv("VORDA_CLASS_FILE_SEEDS")) WriteSeeds(RootResource(), seeds);
    auto* cls = new TRTTI("Fuzzed");
    RootResource()->Add(cls);
    return cls;
  }();
  return fuzzed;
}

}  // namespace

// Start-up before libFuzzer reads the corpus, so that the seeds exist.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRTTI* cls = StartOnce();
  std::string file(reinterpret_cast<const char*>(data), size);
  if (size >= 32 && (data[size - 1] & 1)) compiler::SealClassFile(file);
  compiler::ClassFileKey key;
  if (size >= 8) key.sourceAge = static_cast<uint32_t>(Little(file, 4, 4));
  if (size >= 24) key.sourceHash = Little(file, size - 24, 8);
  cls->Reset();
  try {
    compiler::ReadClassFile(*cls, file, key);
  } catch (const ERuntimeError&) {
    // A damaged file: the compile driver would compile from source.
  }
  cls->Reset();
  return 0;
}
