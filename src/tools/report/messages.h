// Message translation. Every kernel text that is shown or printed goes
// through Translate first: the English text is the key into the message
// table of the language in use, under the kernel directory: "Kernel\message.ini"
// (English, the default) or "Kernel\message.<code>.ini" for another language
// ("Kernel\message.ja.ini"). The table is loaded once, on first use, and may
// be written in UTF-8 or Shift-JIS. Messages are joined from separately
// translated pieces.
#pragma once

#include <string>
#include <string_view>

namespace vorda::tools {

// The kernel directory (native path) whose "Kernel/message.ini" holds the
// table. Setting it forgets a table loaded before, so the next Translate
// reads the file again.
void SetKernelDirectory(const std::string& nativeDir);
const std::string& KernelDirectory();

// The language whose table Translate reads: "en" (the default) for
// "Kernel/message.ini", any other code for "Kernel/message.<code>.ini".
// Codes are kept in lower case. Setting another language forgets the table
// loaded before. A code that is not a plain name (letters, digits, "-" and
// "_", at most 16 characters; "" included) means English.
void SetLanguage(std::string_view code);
const std::string& Language();
// The table file's name for a language: "message.ini", "message.ja.ini".
std::string MessageFileName(std::string_view code);

// The translation of `text`: the TEXT of the first line, in case-insensitive
// sorted order, whose KEY equals `text` ignoring case; `text` itself when
// there is none or the translation is empty.
std::string Translate(std::string_view text);

// Loads the table from a given text instead of the file (for tests and for
// tools that ship a table of their own).
void LoadMessageTableFromText(std::string_view content);

// A text written in UTF-8 in our sources, as the kernel's internal
// Shift-JIS bytes. Used for the few built-in texts that are not ASCII.
std::string Native(std::string_view utf8);

}  // namespace vorda::tools
