// Bringing a file into the project: a picture a game maker picks anywhere
// on disk is copied into the project's folder, so that the project keeps
// working when it is moved or given away.
#pragma once

#include <optional>
#include <string>

namespace vorda {

// The file's path unchanged when its folder lies inside the project folder
// (the open project file's folder, or the base directory when no project
// is open); otherwise the path of a copy made in that folder under the
// file's own name, overwriting a file of that name. Nothing when the copy
// could not be made (the reason is reported).
std::optional<std::string> CopyIntoProject(const std::string& kernelPath);

}  // namespace vorda
