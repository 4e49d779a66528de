/*
 * Reads and writes compiled class files in the temporary folder, each keyed on its source file's
 * modification time and a hash of the source text. LoadClassFile reads the whole file and lets the
 * compiler check that key, resetting the class after any mismatch or damage so that compiling from
 * source starts from a reset class. StoreClassFile writes a class only when it compiled, did not
 * fail and has body code. Both build the key with KeyOf and the path with ClassFilePath, whose
 * folder is cached in the resources context until the writable folder changes.
 */
#include "resources/class_file_cache.h"

#include "resources/resources_context.h"

#include <sys/stat.h>

#include "compiler/class_file.h"
#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/paths.h"
#include "runtime/classes/class_record.h"
#include "runtime/resource.h"
#include "runtime/runtime_error.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

compiler::ClassFileKey KeyOf(const std::string& nativeSourcePath, std::string_view sourceText) {
  compiler::ClassFileKey key;
  struct stat status {};
  // When stat fails, sourceAge keeps its default and only the hash tells sources apart; the
  // modification time is cut to 32 bits.
  if (::stat(nativeSourcePath.c_str(), &status) == 0) key.sourceAge = static_cast<uint32_t>(status.st_mtime);
  key.sourceHash = compiler::HashSourceText(sourceText);
  return key;
}

std::string ClassFileName(const TRTTI& cls) {
  // The name comes from the source path made relative to the base directory when that service is
  // set, else from the path as stored.
  std::string relative = Services().relativeToBase ? Services().relativeToBase(cls.sourcePath) : cls.sourcePath;
  return compiler::ClassFileName(relative);
}

// The temporary folder, made and resolved once for each writable folder:
// start-up looks for a class file for every class of the library.
const std::string& NativeTempFolder() {
  ResourcesContext& resources = Resources();
  std::string& writable = resources.tempFolderOf;
  std::string& native = resources.nativeTempFolder;
  // Recomputed only when nothing is cached yet or the writable folder differs from the one cached
  // with it; the reference points into the context and stays valid until then.
  if (native.empty() || writable != WritableFolder()) {
    writable = WritableFolder();
    native = ToNativePath(TempFolder());
  }
  return native;
}

}  // namespace

bool& ClassFilesEnabled() { return Resources().classFilesEnabled; }

std::string ClassFilePath(const TRTTI& cls) { return NativeTempFolder() + "/" + ClassFileName(cls); }

bool LoadClassFile(TRTTI& cls, const std::string& nativeSourcePath, std::string_view sourceText) {
  if (!ClassFilesEnabled() || cls.sourcePath.empty()) return false;
  std::optional<std::string> contents = platform::ReadWholeFile(ClassFilePath(cls));
  if (!contents) return false;
  try {
    if (compiler::ReadClassFile(cls, *contents, KeyOf(nativeSourcePath, sourceText)) ==
        compiler::ClassFileUse::Usable)
      return true;
  } catch (const ERuntimeError&) {
    tools::PrintLine("not a valid Class File");
  }
  // Reaching here means the file was not usable or was malformed; the class may be partly filled,
  // so it is reset before the caller compiles from source.
  cls.Reset();
  return false;
}

void StoreClassFile(const TRTTI& cls, const std::string& nativeSourcePath, std::string_view sourceText) {
  // A class with no source path, not compiled, failed or without body code leaves any existing
  // class file as it is.
  if (!ClassFilesEnabled() || cls.sourcePath.empty() || !cls.compiled || cls.failed || !cls.BodyCode()) return;
  std::string failure;
  // The folder is resolved already: a new file's path is not searched for
  // among the folder's other entries (thousands for a large project).
  if (!ReplaceNativeFileContent(ClassFilePath(cls), compiler::WriteClassFile(cls, KeyOf(nativeSourcePath, sourceText)),
                                &failure))
    tools::PrintLine("Class File not written: " + failure);
}

}  // namespace vorda
