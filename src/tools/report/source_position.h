// Turning a byte offset in a source text into a line and column that a user
// can find in an editor, and showing the line itself with a caret under the
// column.
//
// Offsets count bytes of the kernel's text (Shift-JIS). A source file saved
// in UTF-8 is converted when it is read, so it is converted again here
// before an offset is placed in it: lines and columns then count the
// characters the user sees in the file, whichever encoding it has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorda::tools {

struct SourcePosition {
  int line = 1;         // from 1
  int column = 1;       // from 1; a double-byte character counts as one
  std::string lineText; // the line holding the offset, without its end of line
};

// The position of `offset` in `text`. An offset past the end is placed at the
// end of the text.
SourcePosition PositionInText(std::string_view text, int64_t offset);

// The position's line, then a caret under its column, each line starting
// with `indent` (kernel text). Tabs are kept in the caret's line so that it
// lines up, and a double-byte character (shown twice as wide) is passed
// over with two spaces.
std::string ShowSourceLine(const SourcePosition& position, std::string_view indent);

// A kernel path as messages show it, in the platform's form (KernelPath::Shown).
std::string NativePath(std::string_view kernelPath);

// The text of the source named by a kernel or native path (a source living
// in memory first, then the file, matching letter case loosely), as kernel
// text: what the compiler was given. Nothing when it cannot be read.
std::optional<std::string> ReadSourceText(std::string_view path);

// Reads that source and places `offset` in it; nothing when it cannot be read.
std::optional<SourcePosition> PositionInFile(std::string_view path, int64_t offset);

// Makes a source that lives only in memory (an evaluated text) readable
// under a name for as long as the object lives; an inner registration of
// the same name hides the outer one until it ends.
class ScopedSourceText {
 public:
  ScopedSourceText(std::string name, std::string_view text);
  ~ScopedSourceText();
  ScopedSourceText(const ScopedSourceText&) = delete;
  ScopedSourceText& operator=(const ScopedSourceText&) = delete;

 private:
  std::string name_;
};

// "file:line:column" when the file can be read, "file@offset" otherwise.
std::string DescribePlace(std::string_view path, int64_t offset);

}  // namespace vorda::tools
