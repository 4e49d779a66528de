/*
 * Operations on the resource tree by dotted name, each looking names up from RootResource() and
 * answering null or doing nothing when there is no root. File-backed resources are made by
 * building a one-tag text and parsing it with ParseTagText, then hung under the parent the dotted
 * name points to. Saving turns the resource back into tag lines, converts them to the file's own
 * text format and hands them to ReplaceFileContent. InstallResourceServices fills the runtime's
 * service callbacks with the helpers defined here.
 */
#include "resources/resource_tree.h"
#include "platform/ascii_case.h"

#include <fstream>

#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/generator.h"
#include "resources/global_value.h"
#include "resources/module_resource.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a trailing "_" + digits, or 0.
size_t NumberSuffixLength(std::string_view name) {
  size_t digits = 0;
  while (digits < name.size() && IsDigit(name[name.size() - 1 - digits])) ++digits;
  if (digits == 0 || digits == name.size() || name[name.size() - 1 - digits] != '_') return 0;
  return digits + 1;
}

// The global of a "$" name, found in or added to "usrglobal".
TResource* GlobalFor(std::string_view name) {
  // Answers null when there is no root or no "usrglobal" list. A name not yet there gets a new
  // global with an empty value, so a later call for the same name finds that one instead of making
  // another.
  TResource* root = RootResource();
  auto* globals = root ? dynamic_cast<TResourceList*>(root->Find("usrglobal")) : nullptr;
  if (!globals) return nullptr;
  if (TResource* found = globals->Find(name)) return found;
  auto* global = new TGlobalValue(std::string(name), "");
  globals->Add(global);
  return global;
}

void WriteFileIfMissing(const std::string& kernelPath, const std::string& content) {
  std::string native = ToNativePath(kernelPath);
  // The existence check ignores letter case, so a file present under other casing is left
  // untouched; the binary stream keeps the content's CR LF as given.
  if (platform::FindPathIgnoringCase(native)) return;
  std::ofstream(native, std::ios::binary) << content;
}

}  // namespace

void InstallResourceServices() {
  RegisterGeneratorTag();
  RegisterModuleTag();
  ResourceServices& services = Services();
  services.globalFor = GlobalFor;
  services.parseTags = [](const std::string& text) { return ParseTagText(text); };
  services.commonDirectory = [](const std::string& a, const std::string& b) { return CommonDir(a, b); };
  services.relativeToBase = [](const std::string& path) { return MakeRelative(path, BaseDirectory()); };
  SetClassFinder([](std::string_view name) { return FindClass(name); });
  // Answers null when there is no root or the name is not found; otherwise the found resource's
  // value slot.
  SetGlobalResolver([](std::string_view name) -> TValue* {
    TResource* root = RootResource();
    TResource* global = root ? root->Lookup(name) : nullptr;
    return global ? global->ValueRef() : nullptr;
  });
}

// Example: "a.b.c" gives "a.b" here and "c" from LastName.
std::string ParentName(std::string_view dottedName) {
  size_t dot = dottedName.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(dottedName.substr(0, dot));
}

std::string LastName(std::string_view dottedName) {
  size_t dot = dottedName.rfind('.');
  return std::string(dot == std::string_view::npos ? dottedName : dottedName.substr(dot + 1));
}

TResourceList* FindList(std::string_view dottedName) {
  TResource* root = RootResource();
  return root ? dynamic_cast<TResourceList*>(root->Lookup(dottedName)) : nullptr;
}

TRTTI* FindClass(std::string_view dottedName) {
  TResource* root = RootResource();
  // An empty name is refused here rather than handed to Lookup.
  if (dottedName.empty() || !root) return nullptr;
  return dynamic_cast<TRTTI*>(root->Lookup(dottedName));
}

std::string UniqueName(TResourceList& list, const std::string& wanted) {
  // Example: wanted "page_3" in a list holding "page_3" and "Page_7" gives base "page". Both
  // children end in numbers and contain "page" ignoring case, highest becomes 7, and the answer is
  // "page_8".
  if (!list.Find(wanted)) return wanted;
  std::string base = wanted.substr(0, wanted.size() - NumberSuffixLength(wanted));
  std::string lowerBase = platform::LowerAscii(base);
  int64_t highest = 0;
  for (int32_t i = 0; i < list.ChildCount(); ++i) {
    const std::string& name = list.ChildAt(i)->name;
    size_t suffix = NumberSuffixLength(name);
    // The base is matched anywhere in the name, not only at its start, so "mypage_9" also counts
    // for "page".
    if (suffix == 0 || platform::LowerAscii(name).find(lowerBase) == std::string::npos) continue;
    // A number that does not fit 32 bits is not counted.
    if (suffix - 1 > 10) continue;
    // At most ten digits reach stoll, so it cannot overflow; values above INT32_MAX are then
    // dropped.
    int64_t number = std::stoll(name.substr(name.size() - suffix + 1));
    if (number <= INT32_MAX) highest = std::max(highest, number);
  }
  // With no numbered similar child, highest stays 0 and the answer ends in "_1".
  return base + "_" + std::to_string(highest + 1);
}

bool MergeMissing(TResourceList& target, TResourceList& source) {
  bool added = false;
  for (int32_t i = 0; i < source.ChildCount(); ++i) {
    TResource* child = source.ChildAt(i);
    // Children are matched by name only, and a clone added earlier in this loop also counts, so a
    // second source child of the same name is skipped.
    if (target.Find(child->name)) continue;
    // A child whose Clone answers null is passed over without setting added.
    if (TResource* copy = child->Clone()) {
      target.Add(copy);
      added = true;
    }
  }
  return added;
}

TResource* AddResourceFile(const std::string& path, std::string_view dottedName, ResourceFileKind kind) {
  std::string last = LastName(dottedName);
  // When Resolve gives nothing the path is used as given. Class and link tags keep the caller's
  // path, while sourcePath below gets the resolved one.
  std::string file = Resolve(path, BaseDirectory());
  if (file.empty()) file = path;
  std::string tag;
  switch (kind) {
    case ResourceFileKind::List:
      tag = "<resourcelist name=\"" + last + "\"></resourcelist>";
      break;
    case ResourceFileKind::Global:
      tag = "<globalvalue name=\"" + last + "\" value=\"0\"/>";
      break;
    case ResourceFileKind::Class:
      // Only class and link resources get a file on disk, and only when it is missing, so an
      // existing file keeps its content.
      WriteFileIfMissing(file, "extends classes.lang.Object;\r\n");
      tag = "<class src=\"" + path + "\"/>";
      break;
    case ResourceFileKind::Link:
      WriteFileIfMissing(file, "<resourcelist name=\"" + last + "\">\r\n</resourcelist>\r\n");
      tag = "<link src=\"" + path + "\"/>";
      break;
  }
  TResource* resource = nullptr;
  {
    // The profile section covers only the parse.
    tools::ProfileSection reading(tools::kProfileReadResourceFile);
    resource = ParseTagText(tag);
  }
  if (!resource) return nullptr;
  // These are set after parsing, so the resource carries the dotted name's last part and the
  // resolved file whichever tag was built.
  resource->name = last;
  resource->sourcePath = file;
  TResource* root = RootResource();
  TResource* parent = root ? root->Lookup(ParentName(dottedName)) : nullptr;
  // Without a parent the new resource is deleted and null answered, so a caller never receives an
  // unattached one.
  if (!parent) {
    delete resource;
    return nullptr;
  }
  parent->Add(resource);
  return resource;
}

void AttachResource(std::string_view dottedName, TResourceList* list) {
  // The list is renamed even when no parent is found, and it is then added nowhere.
  list->Rename(LastName(dottedName));
  TResource* root = RootResource();
  if (TResource* parent = root ? root->Lookup(ParentName(dottedName)) : nullptr) parent->Add(list);
}

void DetachResource(std::string_view dottedName) {
  TResource* root = RootResource();
  if (!root) return;
  // Both the parent and the resource are looked up from the root; when either is missing nothing
  // is removed.
  if (TResource* parent = root->Lookup(ParentName(dottedName))) {
    if (TResource* resource = root->Lookup(dottedName)) parent->Remove(resource);
  }
}

bool SaveResource(std::string_view dottedName) {
  TResource* root = RootResource();
  TResource* resource = root ? root->Lookup(dottedName) : nullptr;
  // A missing resource and one without a source file give the same message, naming the dotted
  // name.
  if (!resource || resource->sourcePath.empty()) {
    tools::ReportError(std::string(dottedName) + tools::Translate(" Cannot be saved."), nullptr, true);
    return false;
  }
  return SaveResource(*resource);
}

bool SaveResource(TResource& resource) {
  if (resource.sourcePath.empty()) {
    tools::ReportError(FullName(&resource) + tools::Translate(" Cannot be saved."), nullptr, true);
    return false;
  }
  std::vector<std::string> lines;
  resource.WriteTags(lines, "");
  std::string text;
  // Every line, the last included, ends in CR LF.
  for (const std::string& line : lines) text += line + "\r\n";
  // A file read in UTF-8 is written in UTF-8 again.
  text = platform::FromKernelText(text, resource.sourceFormat);
  // A write that fails half-way must not cost the user the file saved before.
  std::string failure;
  // On failure, the reason text filled in by ReplaceFileContent is what gets reported.
  if (ReplaceFileContent(resource.sourcePath, text, &failure)) return true;
  tools::ReportError(failure, nullptr, true);
  return false;
}

}  // namespace vorda
