// Reading the small pieces both music and directives are made of: numbers
// (checked against a range with a message naming what they are), quoted
// texts and names, over one line of source with its place in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sound/mml/mml_diagnostics.h"

namespace vorda::mml {

// The longest text a marker, a file-name text or a sample's name may have.
inline constexpr size_t kLongestText = 255;

class TextScanner {
 public:
  // `text` is one line (without its end); `firstColumn` the column of its
  // first byte.
  TextScanner(std::string_view text, int32_t line, int32_t firstColumn, Diagnostics& diagnostics)
      : text_(text), line_(line), firstColumn_(firstColumn), diagnostics_(diagnostics) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  char Take() { return text_[pos_++]; }
  bool TakeIf(char c);
  bool PeekDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  SourcePlace Place() const { return {line_, firstColumn_ + static_cast<int32_t>(pos_)}; }
  void Error(SourcePlace place, std::string message) { diagnostics_.Error(place, std::move(message)); }

  // After a faulty command: skips what is left of its numbers and signs
  // (digits, ',', '.', '%', '+', '-'), so they are not read as commands of
  // their own.
  void SkipRestOfCommand();
  size_t ErrorCount() const { return diagnostics_.Count(); }
  // Skips spaces and tabs; answers whether anything but a comment follows.
  bool SkipSpaces();
  // Digits as a number, saturating far above every range; nothing when no
  // digit stands here.
  std::optional<int64_t> Digits();
  // A number in [low, high] for the command `command` written at `at` (its
  // text for "needs a number") naming the value `what` in the range message.
  // An optional sign is read when `low` is negative. Nothing, after an error
  // placed at `at`, when it is missing or out of range.
  std::optional<int32_t> Number(SourcePlace at, std::string_view command, std::string_view what, int64_t low,
                                int64_t high);
  // A text in double quotes (the quotes not included), or nothing after an
  // error placed at `at`.
  std::optional<std::string> QuotedText(SourcePlace at);
  // A macro name: letters, digits and '_'.
  std::string_view Name();

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int32_t line_;
  int32_t firstColumn_;
  Diagnostics& diagnostics_;
};

// A byte as an error message shows it: the character, or \xNN.
std::string ShowByte(char c);

}  // namespace vorda::mml
