#include "resources/resource_factory.h"

#include <map>

#include "platform/file_system.h"
#include "resources/global_value.h"
#include "resources/paths.h"
#include "resources/resource_list.h"
#include "resources/tag_reader.h"
#include "runtime/classes/class_record.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

std::map<std::string, TagMaker>& Makers() {
  static std::map<std::string, TagMaker> makers;
  return makers;
}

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

}  // namespace

void RegisterTagMaker(const std::string& tagName, TagMaker maker) { Makers()[tagName] = std::move(maker); }

TResource* MakeResource(const TSGML& node, const std::string& baseDirectory) {
  const std::string& tag = node.tagName;
  if (tag == "link") {
    // The linked file's resource takes the link's place, under its own name.
    return LoadResourceFile(Resolve(node.Attribute("src"), baseDirectory));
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
  }
  if (!resource) {
    tools::ReportError(tag + tools::Translate(": Invalid Tag Name"), nullptr, true);
    return nullptr;
  }
  resource->name = node.Attribute("name");
  std::string source = node.Attribute("src");
  resource->sourcePath = source.empty() ? std::string() : Resolve(source, baseDirectory);
  return resource;
}

TResource* LoadResourceFile(const std::string& path) {
  std::string file = Resolve(path, BaseDirectory());
  if (file.empty()) file = path;
  auto content = platform::ReadWholeFile(ToNativePath(file));
  if (!content) {
    std::string message = file + tools::Translate(" is not found.");
    tools::ReportError(message, nullptr, true);
    throw EInOutError(message);
  }
  // The file is read as lines, each ending in CR LF.
  std::string text;
  text.reserve(content->size() + content->size() / 16);
  size_t start = 0;
  while (start < content->size()) {
    size_t end = content->find('\n', start);
    if (end == std::string::npos) end = content->size();
    size_t lineEnd = (end > start && (*content)[end - 1] == '\r') ? end - 1 : end;
    text.append(*content, start, lineEnd - start);
    text += "\r\n";
    start = end + 1;
  }
  auto node = ReadFirstTagElement(text);
  if (!node) return nullptr;
  TResource* resource = MakeResource(*node, FolderOfFile(file));
  if (resource) resource->sourcePath = file;
  return resource;
}

TResource* ParseTagText(std::string_view text) {
  auto node = ReadFirstTagElement(text);
  return node ? MakeResource(*node, BaseDirectory()) : nullptr;
}

}  // namespace vorda
