// The reporting core's part of a kernel: where its printed lines and reports
// go, its log file, its message table, the sources registered in memory and
// the profiler's measurements.
// With no kernel active, lines go to the standard streams and texts stay
// untranslated.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/report/system_log.h"
#include "tools/report/time_analyzer.h"

namespace vorda::tools {

struct LogState {
  LogSink sink;
  bool customSink = false;
  bool echo = true;
  std::ofstream logFile;
  // The log is rotated at a fixed size, so a long play cannot fill the disk:
  // past `logLimit` bytes the file becomes "<name>.1" (replacing the older
  // one) and a new file starts.
  std::string logPath;
  uint64_t logBytes = 0;
  uint64_t logLimit = uint64_t{4} << 20;
  std::function<void()> keepAlive;
};

struct MessageTable {
  struct Entry {
    std::string line;  // the whole line, for the sort order among duplicates
    std::string text;
  };
  std::string kernelDir;
  std::string language = "en";
  bool loaded = false;
  std::unordered_map<std::string, Entry> byKey;  // folded key -> winning line
};

struct ReportContext {
  static constexpr const char* kName = "report";
  LogState log;
  MessageTable messages;
  // Sources registered in memory (ScopedSourceText), newest last.
  std::vector<std::pair<std::string, std::string>> memorySources;
  // The profiler's sections (profile_section.h brackets them).
  TTimeAnalyzer timeAnalyzer;
};

}  // namespace vorda::tools
