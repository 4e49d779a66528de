// Where a path meets the file system. Games are written on file systems that
// ignore letter case, so a component that does not exist as spelled is looked
// up among its directory's entries ignoring ASCII case.
#pragma once

#include <optional>
#include <string>

namespace vorda::platform {

// Resolves a native path ('/' separators). Each component that does not exist
// as spelled is replaced by the first directory entry equal to it ignoring
// ASCII case. Answers the resolved path when the whole path exists, nothing
// otherwise.
std::optional<std::string> FindPathIgnoringCase(const std::string& nativePath);

// Like FindPathIgnoringCase, but when the path does not exist answers it with
// every existing leading component resolved and the rest as spelled: the path
// under which a new file should be created.
std::string ResolvePathIgnoringCase(const std::string& nativePath);

// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& nativePath);

// The folder that holds the running program.
std::string ProgramDirectory();

}  // namespace vorda::platform
