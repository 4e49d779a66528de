// The settings store: "env:" + name + "=" + value lines, read at start from
// "Kernel\Cookies.ini" in the program folder. Changes stay in memory; the
// program never writes the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// Replaces the store by the lines of "Kernel\Cookies.ini" in the program
// folder; empties it when the file does not exist.
void LoadSettings();
// Replaces the store by the lines of a text (CR LF or LF line ends).
void LoadSettingsFromText(std::string_view text);

// The value of the first line whose part before "=" is "env:" + name,
// ignoring case; "" when there is none.
std::string GetSetting(const std::string& name);
// Removes every line for the name and appends "env:" + name + "=" + value.
void SetSetting(const std::string& name, const std::string& value);

// The store's lines in order.
const std::vector<std::string>& SettingLines();

}  // namespace vorda
