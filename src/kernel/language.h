// The language of the kernel's messages, menus and captions. Each language
// has a message table in the kernel folder ("Kernel/message.ini" for
// English, "Kernel/message.ja.ini" for Japanese; tools/report/messages.h
// reads them). The setting "language" names the one in use, `vorda play
// --lang` chooses one for a single run, and the player's Options menu
// switches at once and remembers the choice.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorda {

struct LanguageChoice {
  const char* code;  // "en", "ja"
  const char* name;  // in the language itself, UTF-8, as the menu shows it
};

// The languages whose tables come with the kernel, English first.
std::span<const LanguageChoice> Languages();

// Whether the kernel folder (native path) holds a message table for `code`.
bool HasMessageTable(const std::string& nativeProgramFolder, std::string_view code);

// At start-up, once the settings are read: `chosen` (from the command line)
// when not empty, else the setting "language", else English.
void ApplyLanguageSetting(std::string_view chosen = "");

// Switches to `code` at once and stores it as the setting "language" in the
// user's settings file. Answers false, with the reason, when it could not be
// stored; the language is switched all the same.
bool ChooseLanguage(std::string_view code, std::string* failure);

}  // namespace vorda
