// Turning tag nodes into resources, and loading resource files. The tag
// name decides the kind of resource; every resource takes its name from the
// "name" attribute and its source path from "src" resolved against the base
// directory. Subsystems that bring further resource kinds (generators,
// sprite patterns, modules) register a maker for their tag; any other tag
// whose class "classes.customres." + tag exists makes a custom resource.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/sgml.h"
#include "runtime/resource.h"

namespace vorda {

// A resource file that cannot be read ends the whole load.
class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(const std::string& message) : std::runtime_error(message) {}
};

// Makes the resource of a tag node (without name and source path, which
// the factory sets), or nullptr.
using TagMaker = std::function<TResource*(const TSGML& node, const std::string& baseDirectory)>;
void RegisterTagMaker(const std::string& tagName, TagMaker maker);

// The resource of a node, or nullptr (after the ": Invalid Tag Name"
// message) for a tag no kind of resource answers to.
TResource* MakeResource(const TSGML& node, const std::string& baseDirectory);

// Loads a resource file (a kernel path, resolved against the current base
// directory): its first element becomes a resource whose links resolve
// against the file's own folder. A file in UTF-8 is read as the kernel's
// Shift-JIS; the resource keeps the file's format for saving. nullptr for a
// file without any element; EInOutError (after the " is not found." message)
// for a missing file.
TResource* LoadResourceFile(const std::string& path);

// What reading a file as a resource list would meet, before it is loaded:
// why it cannot be (a text to follow its name: " holds no tags.", " is not
// a resource list.", ...), and whether it ends before its tags are closed
// (an editor that died while saving), which the tag reader takes as far as
// it goes.
struct ResourceListFileCheck {
  std::optional<std::string> refusal;
  bool endsBeforeTagsClose = false;
};
ResourceListFileCheck CheckResourceListFile(const std::string& kernelPath);

// The tag file a resource's tag stands in: the source path of the nearest
// list above it that has one (the page, or a file it links); empty when
// there is none. Its `tagOffset` is an offset in that file.
std::string TagFileOf(const TResource& resource);

// The resource of the first element of a tag text, with the current base
// directory; nullptr when there is none.
TResource* ParseTagText(std::string_view text);

}  // namespace vorda
