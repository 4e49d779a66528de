// Shift-JIS <-> UTF-8 through iconv (glibc's CP932 table).
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace vorda::platform {
namespace {

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Converts with one iconv descriptor per direction, kept for the program's
// life (all callers are on the script thread). An input sequence that fails to
// convert is skipped by `badStep` bytes and replaced by `replacement`.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, size_t badStep) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL (truncated sequence at the end): skip and mark.
      size_t skip = std::min(inLeft, badStep);
      if (errno == EILSEQ && from[0] == 'U') {
        // Skip one whole UTF-8 sequence: the lead byte and its continuations.
        skip = 1;
        while (skip < inLeft && (static_cast<unsigned char>(inPtr[skip]) & 0xC0) == 0x80) ++skip;
      }
      inPtr += skip;
      inLeft -= skip;
      out.append(replacement);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether every byte sequence is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (size_t k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

TextFileEncoding DetectTextFileEncoding(std::string_view fileBytes) {
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) return TextFileEncoding::Utf8;
  if (IsAscii(fileBytes)) return TextFileEncoding::Ascii;
  return IsValidUtf8(fileBytes) ? TextFileEncoding::Utf8 : TextFileEncoding::ShiftJis;
}

std::string ToKernelText(std::string_view fileBytes) {
  if (DetectTextFileEncoding(fileBytes) != TextFileEncoding::Utf8) return std::string(fileBytes);
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) fileBytes.remove_prefix(kUtf8ByteOrderMark.size());
  return Utf8ToSjis(fileBytes);
}

TextFileFormat DetectTextFileFormat(std::string_view fileBytes) {
  return {DetectTextFileEncoding(fileBytes), fileBytes.starts_with(kUtf8ByteOrderMark)};
}

std::string FromKernelText(std::string_view kernelText, TextFileFormat format) {
  if (format.encoding != TextFileEncoding::Utf8) return std::string(kernelText);
  std::string bytes = format.byteOrderMark ? std::string(kUtf8ByteOrderMark) : std::string();
  return bytes + SjisToUtf8(kernelText);
}

std::string SjisToUtf8(std::string_view sjis) {
  if (IsAscii(sjis)) return std::string(sjis);
  return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToSjis(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert("CP932", "UTF-8", utf8, "?", 1);
}

}  // namespace vorda::platform
