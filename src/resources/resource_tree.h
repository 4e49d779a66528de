// The resource tree as a whole: the operations by dotted name (all looking
// up from the root), unique names in a list, merging lists, and the
// services the tree gives the runtime (globals made on first mention, tag
// parsing, class lookup by name).
#pragma once

#include <string>
#include <string_view>

#include "runtime/resource.h"

namespace vorda {

class TResourceList;
class TRTTI;

// Installs what the runtime asks of the tree: "$" globals created in
// "usrglobal" on first mention, tag parsing for clones, path helpers, and
// class lookup by dotted name; and the "generator" tag. Called once at start.
void InstallResourceServices();

// The text before the last "."; empty when there is none.
std::string ParentName(std::string_view dottedName);
// The text after the last "."; the whole name when there is none.
std::string LastName(std::string_view dottedName);

// The root lookup's answer when it is a resource list / a class.
TResourceList* FindList(std::string_view dottedName);
TRTTI* FindClass(std::string_view dottedName);

// `wanted`, or when a child has that name, its base with "_" and one more
// than the highest number any similar child name ends in ("page_8").
std::string UniqueName(TResourceList& list, const std::string& wanted);

// Adds clones of the source's children that the target does not have by
// name; answers whether anything was added.
bool MergeMissing(TResourceList& target, TResourceList& source);

// Kinds for AddResourceFile.
enum class ResourceFileKind { List = 0, Global = 1, Class = 2, Link = 3 };

// Makes a resource for a file (creating a class or linked file that does
// not exist yet) and adds it under the dotted name's parent.
TResource* AddResourceFile(const std::string& path, std::string_view dottedName, ResourceFileKind kind);
// Names the list after the dotted name and adds it to its parent.
void AttachResource(std::string_view dottedName, TResourceList* list);
// Removes (and frees) the resource of that name from its parent.
void DetachResource(std::string_view dottedName);
// Writes the resource's tags to its source file (CR LF lines); a resource
// without one gets the " Cannot be saved." message. The file is replaced only
// once the new text was written whole: a failed write is reported and leaves
// the previous file as it was. Answers whether written.
bool SaveResource(std::string_view dottedName);
// The same for a resource in hand (its full name in the message).
bool SaveResource(TResource& resource);

}  // namespace vorda
