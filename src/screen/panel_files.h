// Where panels are saved and loaded: the folder "files" beside the current
// page. A script's file name is cleaned ("\", ":" and "/" removed,
// "untitled" when empty) and the path it makes must lie inside "files",
// symbolic links followed; anything else is refused.
#pragma once

#include <optional>
#include <string>

namespace vorda {

// The kernel path of the folder "files" of the current page; nothing
// before a page is loaded.
std::optional<std::string> PanelFilesFolder();
// The kernel path of the file a script names, or nothing when refused.
std::optional<std::string> PanelFilePath(const std::string& scriptName);

}  // namespace vorda
