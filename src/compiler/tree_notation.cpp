/*
 * Reads the indented definition notation line by line: Line checks every index and throws
 * EListIndexError past the end, Depth and Text split a line into its leading-space count and the
 * rest, and CountChildren scans forward on top of Depth. The file also holds small helpers that
 * the definition readers share.
 */
#include "compiler/tree_notation.h"

#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda::compiler {

EListIndexError::EListIndexError(size_t index)
    : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")") {}

TStringList SplitLines(std::string_view text) {
  TStringList lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // CRLF text gives the same lines as LF text, so "a\r\nb" splits into "a" and "b".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

const std::string& TTreeNotation::Line(size_t index) const {
  if (index >= lines_.size()) throw EListIndexError(index);
  return lines_[index];
}

int TTreeNotation::Depth(size_t index) const {
  const std::string& line = Line(index);
  size_t depth = line.find_first_not_of(' ');
  // A line of only spaces takes its whole length as its depth, so "  " has depth 2 and empty text.
  return static_cast<int>(depth == std::string::npos ? line.size() : depth);
}

std::string_view TTreeNotation::Text(size_t index) const {
  return std::string_view(Line(index)).substr(static_cast<size_t>(Depth(index)));
}

int TTreeNotation::CountChildren(size_t index) const {
  const int depth = Depth(index);
  int count = 0;
  for (size_t i = index + 1;; ++i) {
    const int d = Depth(i);  // raises past the end of a list without its closing line
    if (d <= depth) break;
    // Grandchildren and deeper lines are passed over. Depths 0,1,2,1,0 from `index` give a count
    // of 2.
    if (d == depth + 1) ++count;
  }
  return count;
}

void TTreeNotation::WarnTrailingSpace(size_t index) const {
  const std::string& line = Line(index);
  if (!line.empty() && line.back() == ' ')
    tools::ReportError(tools::Translate("Wanring: extra space in ") + line, nullptr, true);
}

void ShowInternalError(std::string_view detail) {
  tools::ReportError(tools::Translate(tools::Native("バグ発生:")) + std::string(detail), nullptr, true);
}

bool ParseHexCode(std::string_view digits, unsigned& value) {
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (char c : digits) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    // For example, "5c" gives 5*16+12 = 92.
    value = value * 16 + digit;
  }
  return true;
}

}  // namespace vorda::compiler
