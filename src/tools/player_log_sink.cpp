#include "tools/player_log_sink.h"

#include <cstdio>

namespace vorda::tools {
namespace {

void WriteLine(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

LogSink PlayerLogSink(ConsoleLog& console, MessageBoxQueue& boxes) {
  LogSink sink;
  sink.printed = [&console](std::string_view line) {
    WriteLine(stdout, line);
    console.AddPrinted(line);
  };
  sink.reported = [](std::string_view report) { WriteLine(stderr, report); };
  sink.error = [&console, &boxes](const ErrorReport& report) {
    console.AddError(report);
    if (report.show) boxes.Push(report.text);
  };
  return sink;
}

}  // namespace vorda::tools
