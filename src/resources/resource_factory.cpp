#include "resources/resource_factory.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "resources/custom_resource.h"
#include "resources/global_value.h"
#include "resources/paths.h"
#include "resources/resource_list.h"
#include "resources/tag_reader.h"
#include "runtime/classes/class_record.h"
#include "tools/report/messages.h"
#include "resources/resources_context.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

std::map<std::string, TagMaker>& Makers() { return Resources().tagMakers; }

TResource* MakeList(const TSGML& node, const std::string& base) {
  auto* list = new TResourceList();
  if (node.children) {
    for (const auto& child : *node.children) {
      if (TResource* resource = MakeResource(*child, base)) list->Add(resource);
    }
  }
  return list;
}

TResource* MakeClass(const TSGML& node, const std::string&) {
  auto* cls = new TRTTI(node.Attribute("name"));
  cls->category = node.Attribute("category");
  cls->RegisterAlias();
  return cls;
}

std::string FolderOfFile(const std::string& path) { return ParentDir(path); }

// The resource file being loaded (kernel path), or "" for tag texts the
// kernel builds itself.
std::string LoadingFile() { return Resources().LoadingFile(); }

// The file being loaded while it is read, for the names it gives and the
// links it follows.
class LoadingFileScope {
 public:
  explicit LoadingFileScope(const std::string& file) { Resources().linkChain.push_back(file); }
  ~LoadingFileScope() { Resources().linkChain.pop_back(); }
  LoadingFileScope(const LoadingFileScope&) = delete;
  LoadingFileScope& operator=(const LoadingFileScope&) = delete;
};

// A link to a file that is being loaded already (a page linking itself, or
// two pages linking each other) would be followed for ever, and a very long
// chain of links would exhaust the stack: both are refused, reported with
// the chain of files. Answers whether `linked` may be loaded.
constexpr size_t kMaxLinkDepth = 32;

bool MayFollowLink(const std::string& linked) {
  const std::vector<std::string>& chain = Resources().linkChain;
  bool loop = std::any_of(chain.begin(), chain.end(),
                          [&](const std::string& file) { return platform::EqualIgnoringAsciiCase(file, linked); });
  if (!loop && chain.size() < kMaxLinkDepth) return true;
  std::string files;
  for (const std::string& file : chain) files += tools::NativePath(file) + " -> ";
  files += tools::NativePath(linked);
  tools::ReportError(tools::Translate(loop ? "A link leads back to a file being loaded: "
                                           : "Links nest too deep: ") + files,
                     nullptr, true);
  return false;
}

// Resource files come from other people's pages and projects: the files they
// name ("src", "link") must lie in the folder of the file that names them or
// in the kernel folder. Answers whether `path` may be used, after reporting
// it when not.
bool MayFileName(const std::string& path, const std::string& baseDirectory) {
  if (LoadingFile().empty()) return true;
  if (LiesWithin(path, baseDirectory) || LiesWithin(path, ProgramFolder() + "\\kernel")) return true;
  tools::ReportError(tools::NativePath(LoadingFile()) + ": " + tools::NativePath(path) +
                         tools::Translate(" lies outside the folder of the file that names it and the kernel folder."),
                     nullptr, true);
  return false;
}

// A file's text as the resource-file reader reads it: each line ending in
// CR LF. For each line, where it starts in the file's text and in the text
// made, so that offsets the reader records can be turned back into offsets
// in the file.
struct ReaderText {
  std::string text;
  std::vector<size_t> fileLineStarts;
  std::vector<size_t> textLineStarts;
};

ReaderText LinesEndingInCrLf(const std::string& content) {
  ReaderText made;
  made.text.reserve(content.size() + content.size() / 16);
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    size_t lineEnd = (end > start && content[end - 1] == '\r') ? end - 1 : end;
    made.fileLineStarts.push_back(start);
    made.textLineStarts.push_back(made.text.size());
    made.text.append(content, start, lineEnd - start);
    made.text += "\r\n";
    start = end + 1;
  }
  return made;
}

int32_t FileOffset(const ReaderText& made, int32_t textOffset) {
  if (textOffset < 0 || made.textLineStarts.empty()) return textOffset;
  auto after = std::upper_bound(made.textLineStarts.begin(), made.textLineStarts.end(), size_t(textOffset));
  size_t line = static_cast<size_t>(after - made.textLineStarts.begin()) - 1;
  return static_cast<int32_t>(made.fileLineStarts[line] + (size_t(textOffset) - made.textLineStarts[line]));
}

void MoveOffsetsIntoFile(TSGML& node, const ReaderText& made) {
  node.offset = FileOffset(made, node.offset);
  for (int32_t& offset : node.attributeOffsets) offset = FileOffset(made, offset);
  if (node.children)
    for (auto& child : *node.children) MoveOffsetsIntoFile(*child, made);
}

void ForgetOffsets(TSGML& node) {
  node.offset = -1;
  node.attributeOffsets.clear();
  if (node.children)
    for (auto& child : *node.children) ForgetOffsets(*child);
}

}  // namespace

void RegisterTagMaker(const std::string& tagName, TagMaker maker) { Makers()[tagName] = std::move(maker); }

TResource* MakeResource(const TSGML& node, const std::string& baseDirectory) {
  const std::string& tag = node.tagName;
  if (tag == "link") {
    // The linked file's resource takes the link's place, under its own name.
    std::string linked = Resolve(NamedPath(node.Attribute("src")), baseDirectory);
    if (!MayFileName(linked, baseDirectory) || !MayFollowLink(linked)) return nullptr;
    return LoadResourceFile(linked);
  }
  TResource* resource = nullptr;
  if (tag == "resourcelist" || tag == "classlist") {
    resource = MakeList(node, baseDirectory);
  } else if (tag == "class") {
    resource = MakeClass(node, baseDirectory);
  } else if (tag == "globalvalue") {
    resource = new TGlobalValue(node.Attribute("name"), node.Attribute("value"));
  } else if (tag == "param") {
    resource = new TfParam(node.Attribute("name"), node.Attribute("value"));
  } else if (auto maker = Makers().find(tag); maker != Makers().end()) {
    resource = maker->second(node, baseDirectory);
  } else {
    // Kinds the kernel library defines in script.
    resource = MakeCustomResource(node);
  }
  if (!resource) {
    tools::ReportError(tag + tools::Translate(": Invalid Tag Name"), nullptr, true);
    return nullptr;
  }
  resource->name = node.Attribute("name");
  resource->tagOffset = node.offset;
  // A page may name its files with '/' or '\\'; the kernel keeps its own form.
  std::string source = node.Attribute("src");
  resource->sourcePath = source.empty() ? std::string() : Resolve(NamedPath(source), baseDirectory);
  if (!resource->sourcePath.empty() && !MayFileName(resource->sourcePath, baseDirectory)) {
    delete resource;
    return nullptr;
  }
  return resource;
}

TResource* LoadResourceFile(const std::string& path) {
  std::string file = Resolve(path, BaseDirectory());
  if (file.empty()) file = path;
  platform::FileContent read = platform::ReadFile(ToNativePath(file));
  if (!read.text) {
    std::string message = tools::NativePath(file) + tools::Translate(platform::ReadFailureText(read.failure));
    tools::ReportError(message, nullptr, true);
    throw EInOutError(message);
  }
  // A file saved in UTF-8 is read as the kernel's Shift-JIS, and written
  // back in UTF-8 when saved.
  platform::TextFileFormat format = platform::DetectTextFileFormat(*read.text);
  ReaderText text = LinesEndingInCrLf(platform::ToKernelText(*read.text));
  bool tooDeep = false;
  auto node = ReadFirstTagElement(text.text, &tooDeep);
  if (tooDeep) {
    std::string message = tools::NativePath(file) + tools::Translate(": tags nest deeper than ") + std::to_string(kMaxTagNesting) +
                          tools::Translate(" levels.");
    tools::ReportError(message, nullptr, true);
    throw EInOutError(message);
  }
  if (!node) return nullptr;
  MoveOffsetsIntoFile(*node, text);
  LoadingFileScope loading(file);
  TResource* resource = MakeResource(*node, FolderOfFile(file));
  if (resource) {
    resource->sourcePath = file;
    resource->sourceFormat = format;
  }
  return resource;
}

ResourceListFileCheck CheckResourceListFile(const std::string& kernelPath) {
  platform::FileContent read = platform::ReadFile(ToNativePath(kernelPath));
  if (!read.text) return {platform::ReadFailureText(read.failure)};
  bool tooDeep = false;
  bool ended = false;
  auto top = ReadFirstTagElement(*read.text + "\r\n", &tooDeep, &ended);
  if (!top) return {" holds no tags."};
  if (tooDeep) return {": its tags nest too deep."};
  ResourceListFileCheck check;
  check.endsBeforeTagsClose = ended;
  if (top->tagName != "resourcelist" && top->tagName != "classlist") check.refusal = " is not a resource list.";
  return check;
}

std::string TagFileOf(const TResource& resource) {
  for (const TResource* list = resource.parent; list; list = list->parent)
    if (!list->sourcePath.empty() && dynamic_cast<const TResourceList*>(list)) return list->sourcePath;
  return std::string();
}

TResource* ParseTagText(std::string_view text) {
  auto node = ReadFirstTagElement(text);
  if (!node) return nullptr;
  // A text made in memory is in no file a report could point into.
  ForgetOffsets(*node);
  return MakeResource(*node, BaseDirectory());
}

}  // namespace vorda
