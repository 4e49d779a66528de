/*
 * Implements the scanner's reading steps over one line. Each step moves pos_ only past what it
 * accepts and reports faults through the shared Diagnostics at the place the caller gives. Numbers
 * saturate while their digits are read and are range-checked afterwards, so a run of digits of any
 * length gives one range error.
 */
#include "sound/mml/mml_text_scanner.h"

#include <cstdio>

namespace vorda::mml {
namespace {

// Far above every range a number is checked against, and far below where an
// int64 would overflow while digits are added.
constexpr int64_t kSaturatedNumber = int64_t(1) << 40;

}  // namespace

// Printable ASCII other than space shows as itself. A space, a control byte or a byte of 0x80 or
// above shows as hex, e.g. \x09 for a tab.
std::string ShowByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte > ' ' && byte < 0x7F) return std::string(1, c);
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  return hex;
}

bool TextScanner::TakeIf(char c) {
  if (AtEnd() || text_[pos_] != c) return false;
  ++pos_;
  return true;
}

void TextScanner::SkipRestOfCommand() {
  while (!AtEnd()) {
    const char c = text_[pos_];
    if (!((c >= '0' && c <= '9') || c == ',' || c == '.' || c == '%' || c == '+' || c == '-')) break;
    ++pos_;
  }
}

bool TextScanner::SkipSpaces() {
  while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  // False at the end of the line or at a ';' that starts a comment.
  return !AtEnd() && text_[pos_] != ';';
}

std::optional<int64_t> TextScanner::Digits() {
  if (!PeekDigit()) return std::nullopt;
  int64_t value = 0;
  while (PeekDigit()) {
    value = value * 10 + (Take() - '0');
    // Once saturated, the value stays put, so "99999999999999" becomes 2^40 and fails any range
    // check instead of overflowing.
    if (value > kSaturatedNumber) value = kSaturatedNumber;
  }
  return value;
}

std::optional<int32_t> TextScanner::Number(SourcePlace at, std::string_view command, std::string_view what,
                                           int64_t low, int64_t high) {
  bool negative = false;
  // The sign is taken only when a digit follows it, so a lone '-' stays unread and "needs a
  // number" is reported. With low at -128, "-5" gives -5.
  if (low < 0 && (Peek() == '-' || Peek() == '+') && Peek(1) >= '0' && Peek(1) <= '9') negative = Take() == '-';
  std::optional<int64_t> digits = Digits();
  if (!digits) {
    Error(at, std::string(command) + " needs a number");
    return std::nullopt;
  }
  const int64_t value = negative ? -*digits : *digits;
  if (value < low || value > high) {
    Error(at, std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high));
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<std::string> TextScanner::QuotedText(SourcePlace at) {
  if (!TakeIf('"')) {
    Error(at, "a text is written in double quotes");
    // What stands here was most likely meant as the text: pass over it.
    while (!AtEnd() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != ';') ++pos_;
    return std::nullopt;
  }
  const size_t start = pos_;
  while (!AtEnd() && text_[pos_] != '"') ++pos_;
  if (AtEnd()) {
    Error(at, "the text is never closed");
    return std::nullopt;
  }
  std::string text(text_.substr(start, pos_ - start));
  ++pos_;  // the closing quote
  // The length is checked after the closing quote is taken, so reading goes on after a refused
  // text.
  if (text.size() > kLongestText) {
    Error(at, "a text is at most 255 bytes");
    return std::nullopt;
  }
  // The file stores texts ending in a zero byte: one inside would cut it.
  if (text.find('\0') != std::string::npos) {
    Error(at, "a text may not hold a zero byte");
    return std::nullopt;
  }
  return text;
}

// The result is empty when the next byte is not a letter, digit or '_'; MacroDefinition reports
// that case.
std::string_view TextScanner::Name() {
  const size_t start = pos_;
  while (!AtEnd()) {
    const char c = text_[pos_];
    const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!nameChar) break;
    ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

}  // namespace vorda::mml
