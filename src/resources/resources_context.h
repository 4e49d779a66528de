// The resource layer's part of a kernel: its folders, the settings read at
// start, the tags it knows how to make, the file being loaded and the
// current page, the streams scripts hold open, where class files are cached, the regular expressions
// scripts match with, and the project manager. The compiled regular
// expressions stay shared by the process (a cache of texts that never
// change meaning).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/active_context.h"
#include "resources/project_manager.h"
#include "resources/regexp.h"
#include "resources/resource_factory.h"
#include "runtime/native_object.h"

namespace vorda {

struct ResourceFolders {
  std::optional<std::string> program;   // kernel form; the executable's until set
  std::optional<std::string> base;      // relative paths of tag files start here
  std::optional<std::string> writable;  // the log and "Temp"
};

struct ResourcesContext {
  static constexpr const char* kName = "resources";
  ResourceFolders folders;
  std::vector<std::string> settings;  // the lines of the settings file
  std::map<std::string, TagMaker> tagMakers;
  std::vector<std::string> linkChain;  // the files being loaded, outermost first, each linking the next
  // The resource file being loaded, "" for the kernel's own tag texts.
  std::string LoadingFile() const { return linkChain.empty() ? std::string() : linkChain.back(); }
  std::string currentPage;
  // Class files: whether they are used, and the temporary folder in native
  // form, resolved once for each writable folder.
  bool classFilesEnabled = true;
  std::string tempFolderOf, nativeTempFolder;
  TBRegExp attributeMatcher;  // tells "const_" and "inst_" attributes of generators
  TBRegExp sharedRegExp;      // the one the scripts' matching natives use
  TBRegExp2 sharedPathRegExp;
  TPrjManager projects;
  // The file and memory-card streams scripts opened and have not closed, by
  // handle; the ones left open when the kernel ends are freed with it (a
  // writer then keeps the file it would have replaced).
  std::map<Handle, std::unique_ptr<NativeObject>> openStreams;
};

inline ResourcesContext& Resources() { return ActiveContext<ResourcesContext>::Get(); }

}  // namespace vorda
