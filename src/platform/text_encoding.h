// Conversion between the kernel's internal byte texts (Shift-JIS, code page
// 932) and UTF-8, used only where text leaves the kernel: the terminal, the
// log file, window titles. Inside, texts stay bytes.
#pragma once

#include <string>
#include <string_view>

namespace vorda::platform {

// Whether a Shift-JIS byte begins a double-byte character (the next byte
// belongs to it): 0x81 to 0x9F and 0xE0 to 0xFC.
inline bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Shift-JIS bytes to UTF-8. Pure ASCII passes through untouched; a byte that
// does not decode becomes U+FFFD so that output never stops halfway.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS bytes; a character with no Shift-JIS form becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);

// How a text file a game maker wrote is encoded. Editors of today save
// UTF-8; older files are Shift-JIS. A file is taken as UTF-8 when it starts
// with the UTF-8 byte-order mark, or when it holds a byte above 127 and the
// whole file is valid UTF-8 (Japanese Shift-JIS text practically never is).
enum class TextFileEncoding { Ascii, ShiftJis, Utf8 };
TextFileEncoding DetectTextFileEncoding(std::string_view fileBytes);

// A text file's bytes as the kernel's internal Shift-JIS text: UTF-8 is
// converted (its byte-order mark dropped), anything else is kept as it is.
std::string ToKernelText(std::string_view fileBytes);

// How a text file was written, kept by whoever reads a file the kernel may
// write back (a page, a project), so that a file stays in its encoding.
struct TextFileFormat {
  TextFileEncoding encoding = TextFileEncoding::Ascii;
  bool byteOrderMark = false;  // a UTF-8 file that began with one
};
TextFileFormat DetectTextFileFormat(std::string_view fileBytes);

// Kernel text as the bytes of a file in `format`: a UTF-8 file gets UTF-8
// (behind a byte-order mark when it had one); a Shift-JIS or plain ASCII file
// gets the kernel's Shift-JIS bytes as they are.
std::string FromKernelText(std::string_view kernelText, TextFileFormat format);

}  // namespace vorda::platform
