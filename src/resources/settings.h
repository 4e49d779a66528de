// The settings store: "env:" + name + "=" + value lines, read at start from
// "Kernel\Cookies.ini" in the program folder. Changes stay in memory, except
// the few the player remembers for the user (the language): SaveSetting
// writes those into "Kernel\Cookies.ini" in the writable folder (the program
// folder itself unless that cannot be written), changing only their lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// Replaces the store by the lines of "Kernel\Cookies.ini" in the program
// folder; empties it when the file does not exist. When the writable folder
// is another folder, the lines of its "Kernel\Cookies.ini" come first, so
// that what the user chose wins.
void LoadSettings();
// Replaces the store by the lines of a text (CR LF or LF line ends).
void LoadSettingsFromText(std::string_view text);

// The value of the first line whose part before "=" is "env:" + name,
// ignoring case; "" when there is none.
std::string GetSetting(const std::string& name);
// Removes every line for the name and appends "env:" + name + "=" + value.
void SetSetting(const std::string& name, const std::string& value);

// SetSetting, and the same line written into the writable folder's
// "Kernel\Cookies.ini" (made when missing), whose lines for other names stay
// as they were. Answers false, with the reason in `failure` when given, when
// the file could not be written; the setting then holds for this run only.
bool SaveSetting(const std::string& name, const std::string& value, std::string* failure = nullptr);

// The store's lines in order.
const std::vector<std::string>& SettingLines();

}  // namespace vorda
