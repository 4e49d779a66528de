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
// against the file's own folder. nullptr for a file without any element;
// EInOutError (after the " is not found." message) for a missing file.
TResource* LoadResourceFile(const std::string& path);

// Why a file cannot be read as a resource list (a text to follow its name:
// " holds no tags.", " ends before its tags are closed.", ...), or nothing.
// The tag reader itself takes whatever a file holds; pages and projects are
// checked first, so that a damaged one is refused rather than half loaded.
std::optional<std::string> ResourceListFileProblem(const std::string& kernelPath);

// The resource of the first element of a tag text, with the current base
// directory; nullptr when there is none.
TResource* ParseTagText(std::string_view text);

}  // namespace vorda
