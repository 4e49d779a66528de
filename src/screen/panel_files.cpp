/*
 * Builds panel file paths under the current page's folder and answers nothing whenever the name
 * would not stay inside that folder.
 */
#include "screen/panel_files.h"

#include <algorithm>

#include "resources/page_files.h"
#include "resources/paths.h"

namespace vorda {

std::optional<std::string> PanelFilesFolder() {
  const std::string& page = CurrentPagePath();
  if (page.empty()) return std::nullopt;
  return ParentDir(page) + "\\files";
}

std::optional<std::string> PanelFilePath(const std::string& scriptName) {
  std::optional<std::string> folder = PanelFilesFolder();
  if (!folder) return std::nullopt;
  std::string name = scriptName.empty() ? "untitled" : scriptName;
  // For example, "a/b:c" becomes "abc", and "/" alone becomes empty.
  std::erase_if(name, [](char c) { return c == '\\' || c == ':' || c == '/'; });
  // What is left may name no file at all: "" ("/" alone), "." or "..".
  if (std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; })) return std::nullopt;
  std::string path = *folder + "\\" + name;
  // Refuses a path that resolves to the folder itself, as well as one that lies outside it.
  if (!LiesWithin(path, *folder) || SamePath(path, *folder)) return std::nullopt;
  return path;
}

}  // namespace vorda
