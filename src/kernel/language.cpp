/*
 * Lists the languages the kernel ships tables for, checks a kernel folder for a language's message
 * table, and sets or saves the language the message layer uses.
 */
#include "kernel/language.h"

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/settings.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

// Languages() hands out this array as it stands, so its order is the order callers see, with
// English first.
constexpr LanguageChoice kLanguages[] = {
    {"en", "English"},
    {"ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},  // "Japanese", written in Japanese
};

constexpr const char* kSettingName = "language";

}  // namespace

std::span<const LanguageChoice> Languages() { return kLanguages; }

bool HasMessageTable(const std::string& nativeProgramFolder, std::string_view code) {
  std::string file = tools::MessageFileName(code);
  // A code that cannot name a table falls back to English's file name.
  if (file == tools::MessageFileName("en") && !platform::EqualIgnoringAsciiCase(code, "en")) return false;
  // The table is looked for under the Kernel subfolder, with the case of the path ignored.
  return platform::FindPathIgnoringCase(nativeProgramFolder + "/Kernel/" + file).has_value();
}

void ApplyLanguageSetting(std::string_view chosen) {
  tools::SetLanguage(chosen.empty() ? GetSetting(kSettingName) : chosen);
}

bool ChooseLanguage(std::string_view code, std::string* failure) {
  tools::SetLanguage(code);
  return SaveSetting(kSettingName, tools::Language(), failure);
}

}  // namespace vorda
