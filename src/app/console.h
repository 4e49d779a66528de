// What the command-line subcommands share: reading a source file named on
// the command line, writing kernel texts (Shift-JIS) to the terminal, the
// errors of a music source, and the memory statistics of "--stats".
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "kernel/startup.h"
#include "runtime/collector.h"
#include "runtime/statistics.h"
#include "sound/mml/mml_compiler.h"

namespace vorda::app {

inline void PrintUtf8(std::FILE* stream, std::string_view sjis) {
  const std::string utf8 = platform::SjisToUtf8(sjis);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

// The text of a source file (named from here with either separator, found
// ignoring letter case) as kernel text: a
// file saved in UTF-8 is converted to Shift-JIS. Nothing after a message
// such as "vorda COMMAND: 'PATH' is not found." or "... is not a file.".
inline std::optional<std::string> ReadSourceArgument(const char* command, const std::string& path,
                                                     std::string* resolvedPath = nullptr) {
  auto resolved = platform::FindPathIgnoringCase(NamedFromHere(path).Native());
  platform::FileContent content =
      resolved ? platform::ReadFile(*resolved) : platform::FileContent{std::nullopt, platform::ReadFailure::Missing};
  if (!content.text) {
    std::fprintf(stderr, "vorda %s: '%s'%s\n", command, TypedPathShown(path).c_str(),
                 platform::ReadFailureText(content.failure).c_str());
    return std::nullopt;
  }
  if (resolvedPath) *resolvedPath = *resolved;
  return platform::ToKernelText(*content.text);
}

// A music source's errors, one a line: "FILE:LINE:COLUMN: message".
inline void PrintMmlErrors(const std::string& source, const std::vector<MmlDiagnostic>& diagnostics) {
  for (const MmlDiagnostic& d : diagnostics)
    std::fprintf(stderr, "%s:%d:%d: %s\n", TypedPathShown(source).c_str(), d.line, d.column, d.message.c_str());
}

// "--stats": what the kernel holds at the end of the run, the collections
// so far and the time from the program's start to "Ready", one labelled
// figure a line (docs/commands.md explains each), on standard error so that
// standard output keeps only what the program printed.
inline void PrintStatistics() {
  const RuntimeStatistics& s = Stats();
  const CollectionTotals& collections = Totals();
  std::fprintf(stderr,
               "vorda statistics at the end of the run:\n"
               "  processes:               %d\n"
               "  process stacks:          %d\n"
               "  methods:                 %d\n"
               "  native strings:          %d\n"
               "  values in lists:         %d\n"
               "  value boxes:             %d\n"
               "  kernel memory blocks:    %lld\n"
               "  lexer tokens:            %d\n"
               "  parse nodes:             %d\n"
               "  collections:             %u\n"
               "  objects collected:       %llu\n"
               "  longest collection:      %.2f ms\n"
               "  time collecting:         %.2f ms\n"
               "  time to ready:           %.1f ms\n",
               s.processes, s.stacks, s.functions, s.nativeStrings, s.listBoxes, s.boxes,
               static_cast<long long>(CountedBlocks()), s.tokens, s.parseNodes, collections.collections,
               static_cast<unsigned long long>(collections.freed), collections.longestMilliseconds,
               collections.totalMilliseconds, Startup().millisecondsToReady);
}

}  // namespace vorda::app
