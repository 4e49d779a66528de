// The settings store: an ordered list of lines.
#include "resources/settings.h"

#include <optional>

#include "platform/file_system.h"
#include "resources/paths.h"

namespace vorda {
namespace {

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

std::string Key(const std::string& name) { return "env:" + name; }

}  // namespace

void LoadSettings() {
  std::optional<std::string> content;
  if (auto path = platform::FindPathIgnoringCase(ToNativePath(Resolve("Kernel\\Cookies.ini", ProgramFolder()))))
    content = platform::ReadWholeFile(*path);
  LoadSettingsFromText(content.value_or(""));
}

void LoadSettingsFromText(std::string_view text) {
  std::vector<std::string>& lines = Lines();
  lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
}

std::string GetSetting(const std::string& name) {
  const std::string key = Key(name);
  for (const std::string& line : Lines()) {
    size_t equals = line.find('=');
    if (equals == key.size() && StartsWith(line, key))
      return line.substr(equals + 1);
  }
  return "";
}

void SetSetting(const std::string& name, const std::string& value) {
  const std::string prefix = Key(name) + "=";
  std::erase_if(Lines(), [&](const std::string& line) { return StartsWith(line, prefix); });
  Lines().push_back(prefix + value);
}

const std::vector<std::string>& SettingLines() { return Lines(); }

}  // namespace vorda
