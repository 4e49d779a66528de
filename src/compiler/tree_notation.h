// The indented tree notation in which the lexical and the grammar definition
// lists are written: one node per line, the depth given by the number of
// leading spaces, a node's children being the following lines exactly one
// space deeper. The list ends with a line at depth 0 ("@"); a list without it
// makes reading run off its end, which raises EListIndexError.
//
// This module walks the lines; the two readers (lexical rules and grammar
// rules) decide what each line means.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorda::compiler {

// A definition list read past its end (the closing depth-0 line is missing).
class EListIndexError : public std::runtime_error {
 public:
  explicit EListIndexError(size_t index);
};

// A definition list as lines of text.
using TStringList = std::vector<std::string>;

// Splits a text into lines (at "\n", dropping a "\r" before it).
TStringList SplitLines(std::string_view text);

class TTreeNotation {
 public:
  explicit TTreeNotation(const TStringList& lines) : lines_(lines) {}

  size_t LineCount() const { return lines_.size(); }

  // The whole line, indentation included; raises EListIndexError past the end.
  const std::string& Line(size_t index) const;
  // The number of leading spaces (a tab is text, not indentation).
  int Depth(size_t index) const;
  // The line after its indentation.
  std::string_view Text(size_t index) const;
  // How many lines after `index`, up to the first one not deeper than it,
  // lie exactly one level deeper: the node's child count.
  int CountChildren(size_t index) const;

  // Shows "Wanring: extra space in " plus the line when it ends with a
  // space. The space stays part of the line's text.
  void WarnTrailingSpace(size_t index) const;

 private:
  const TStringList& lines_;
};

// The internal error box: "バグ発生:" followed by the detail.
void ShowInternalError(std::string_view detail);

// The value of the hexadecimal digits after a "$" marker (as in "$5c"), or
// nothing when they are missing or not hexadecimal.
bool ParseHexCode(std::string_view digits, unsigned& value);

}  // namespace vorda::compiler
