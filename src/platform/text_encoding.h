// Conversion between the kernel's internal byte texts (Shift-JIS, code page
// 932) and UTF-8, used only where text leaves the kernel: the terminal, the
// log file, window titles. Inside, texts stay bytes.
#pragma once

#include <string>
#include <string_view>

namespace vorda::platform {

// Shift-JIS bytes to UTF-8. Pure ASCII passes through untouched; a byte that
// does not decode becomes U+FFFD so that output never stops halfway.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS bytes; a character with no Shift-JIS form becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace vorda::platform
