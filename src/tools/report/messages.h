// Message translation. Every kernel text that is shown or printed goes
// through Translate first: the English text is the key into the message
// table "Kernel\message.ini" under the kernel directory, loaded once on first
// use. Messages are joined from separately translated pieces.
#pragma once

#include <string>
#include <string_view>

namespace vorda::tools {

// The kernel directory (native path) whose "Kernel/message.ini" holds the
// table. Setting it forgets a table loaded before, so the next Translate
// reads the file again.
void SetKernelDirectory(const std::string& nativeDir);
const std::string& KernelDirectory();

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
