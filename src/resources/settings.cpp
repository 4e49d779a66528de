// The settings store: an ordered list of lines.
#include "resources/settings.h"

#include <optional>

#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/paths.h"
#include "resources/resources_context.h"

namespace vorda {
namespace {

std::vector<std::string>& Lines() { return Resources().settings; }

std::string Key(const std::string& name) { return "env:" + name; }

// The text of "Kernel\Cookies.ini" in a folder, "" when there is none.
std::string CookiesText(const std::string& folder) {
  std::optional<std::string> content;
  if (auto path = platform::FindPathIgnoringCase(ToNativePath(Resolve("Kernel\\Cookies.ini", folder))))
    content = platform::ReadWholeFile(*path);
  return content.value_or("");
}

// The text of a settings file with every line for `prefix` taken out and
// `line` added at the end, in the file's own line ends (CR LF in a new file).
std::string WithLine(std::string_view text, const std::string& prefix, const std::string& line) {
  const bool bareLineFeeds = text.find('\n') != std::string_view::npos && text.find("\r\n") == std::string_view::npos;
  const std::string_view lineEnd = bareLineFeeds ? "\n" : "\r\n";
  std::string result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view kept = text.substr(start, end - start);
    if (!StartsWith(std::string(kept), prefix)) {
      result += kept;
      if (kept.back() != '\n') result += lineEnd;
    }
    start = end;
  }
  return result + line + std::string(lineEnd);
}

}  // namespace

void LoadSettings() {
  std::string text = CookiesText(ProgramFolder());
  if (!WritableFolder().empty() && !SamePath(WritableFolder(), ProgramFolder())) {
    std::string user = CookiesText(WritableFolder());
    if (!user.empty() && user.back() != '\n') user += "\r\n";
    text = user + text;
  }
  LoadSettingsFromText(text);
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

bool SaveSetting(const std::string& name, const std::string& value, std::string* failure) {
  SetSetting(name, value);
  // "Kernel" as it is spelled on the disk, when it is there.
  const std::string folder = platform::ResolvePathIgnoringCase(ToNativePath(Resolve("Kernel", WritableFolder())));
  MakeDirs(ToKernelPath(folder));
  const std::string prefix = Key(name) + "=";
  return ReplaceNativeFileContent(platform::ResolvePathIgnoringCase(folder + "/Cookies.ini"),
                                  WithLine(CookiesText(WritableFolder()), prefix, prefix + value), failure);
}

const std::vector<std::string>& SettingLines() { return Lines(); }

}  // namespace vorda
