/*
 * Places byte offsets in source texts and finds those texts. ScopedSourceText appends a name and
 * text to the active kernel's memorySources and removes the newest entry with that name when it
 * ends. ReadSourceText searches that list newest first, so an inner registration hides an outer
 * one, and falls back to the file. PositionInFile and DescribePlace build on ReadSourceText and
 * PositionInText.
 */
#include "tools/report/source_position.h"

#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/kernel_path.h"
#include "platform/text_encoding.h"

#include "platform/active_context.h"
#include "tools/report/report_context.h"

namespace vorda::tools {
namespace {
std::vector<std::pair<std::string, std::string>>& MemorySources() {
  return ActiveContext<ReportContext>::Get().memorySources;
}

}  // namespace

ScopedSourceText::ScopedSourceText(std::string name, std::string_view text) : name_(std::move(name)) {
  MemorySources().emplace_back(name_, std::string(text));
}

// Searching from the back removes the newest entry with this name, which is this object's own
// entry when registrations nest. std::next(it).base() is the forward iterator for the same
// element.
ScopedSourceText::~ScopedSourceText() {
  auto& sources = MemorySources();
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
    if (it->first == name_) {
      sources.erase(std::next(it).base());
      return;
    }
  }
}

// A negative offset counts as 0, and one past the end counts as the text's size. For "ab\ncd" with
// offset 4, one '\n' is passed, lineStart is 3, the column is 2 and lineText is "cd".
SourcePosition PositionInText(std::string_view text, int64_t offset) {
  SourcePosition pos;
  if (offset < 0) offset = 0;
  size_t end = std::min(static_cast<size_t>(offset), text.size());
  size_t lineStart = 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++pos.line;
      lineStart = i + 1;
    }
  }
  // Columns count characters: a Shift-JIS lead byte takes its trail byte along.
  int column = 1;
  for (size_t i = lineStart; i < end; ++i) {
    // A lead byte whose trail byte lies before the offset counts as one column together with that
    // trail byte.
    if (platform::IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < end) ++i;
    ++column;
  }
  pos.column = column;
  // The line text runs past the offset up to the next newline, without a trailing '\r'.
  size_t lineEnd = text.find('\n', lineStart);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  std::string_view line = text.substr(lineStart, lineEnd - lineStart);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos.lineText = std::string(line);
  return pos;
}

std::string ShowSourceLine(const SourcePosition& position, std::string_view indent) {
  const std::string& line = position.lineText;
  std::string caret(indent);
  // The walk stops at the line's end even when the column lies past it, so the caret then sits
  // after the last character.
  for (size_t i = 0, column = 1; column < static_cast<size_t>(position.column) && i < line.size(); ++i, ++column) {
    if (line[i] == '\t') {
      caret += '\t';
    } else if (platform::IsShiftJisLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) {
      caret += "  ";
      ++i;
    } else {
      caret += ' ';
    }
  }
  return std::string(indent) + line + "\n" + caret + "^";
}

std::string NativePath(std::string_view kernelPath) {
  return platform::KernelPath::FromKernel(std::string(kernelPath)).Shown();
}

// Memory sources are looked up only when a kernel is active, and the name must equal the path
// exactly.
std::optional<std::string> ReadSourceText(std::string_view path) {
  if (ActiveContext<ReportContext>::Find()) {
    const auto& sources = MemorySources();
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
      if (it->first == path) return it->second;
  }
  // Only then is the disk searched, with letter case matched loosely.
  auto resolved = platform::FindPathIgnoringCase(NativePath(path));
  if (!resolved) return std::nullopt;
  auto content = platform::ReadWholeFile(*resolved);
  if (!content) return std::nullopt;
  // Offsets count bytes of the text the compiler was given, which is the
  // file converted to kernel text.
  return platform::ToKernelText(*content);
}

std::optional<SourcePosition> PositionInFile(std::string_view path, int64_t offset) {
  std::optional<std::string> text = ReadSourceText(path);
  if (!text) return std::nullopt;
  return PositionInText(*text, offset);
}

// For example "a.txt:3:5" when the source can be read, otherwise "a.txt@120".
std::string DescribePlace(std::string_view path, int64_t offset) {
  std::string native = NativePath(path);
  if (auto pos = PositionInFile(path, offset))
    return native + ":" + std::to_string(pos->line) + ":" + std::to_string(pos->column);
  return native + "@" + std::to_string(offset);
}

}  // namespace vorda::tools
