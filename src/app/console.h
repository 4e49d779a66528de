// What the command-line subcommands share: reading a source file named on
// the command line, and writing kernel texts (Shift-JIS) to the terminal.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace vorda::app {

inline void PrintUtf8(std::FILE* stream, const std::string& sjis) {
  const std::string utf8 = platform::SjisToUtf8(sjis);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// The file's text (found ignoring letter case), or nothing after a message
// "vorda COMMAND: cannot read 'PATH'".
inline std::optional<std::string> ReadSourceArgument(const char* command, const std::string& path,
                                                     std::string* resolvedPath = nullptr) {
  auto resolved = platform::FindPathIgnoringCase(path);
  auto text = resolved ? platform::ReadWholeFile(*resolved) : std::nullopt;
  if (!text) {
    std::fprintf(stderr, "vorda %s: cannot read '%s'\n", command, path.c_str());
    return std::nullopt;
  }
  if (resolvedPath) *resolvedPath = *resolved;
  return text;
}

}  // namespace vorda::app
