/*
 * Builds a LogSink from three callbacks. Printed lines go to standard output and to the console;
 * reports go to standard error; errors go to the console and queue a message box when marked show.
 */
#include "tools/player_log_sink.h"

#include <cstdio>

namespace vorda::tools {

LogSink PlayerLogSink(ConsoleLog& console, MessageBoxQueue& boxes) {
  LogSink sink;
  sink.printed = [&console](std::string_view line) {
    WriteStandardLine(stdout, line);
    console.AddPrinted(line);
  };
  sink.reported = [](std::string_view report) { WriteStandardLine(stderr, report); };
  sink.error = [&console, &boxes](const ErrorReport& report) {
    console.AddError(report);
    if (report.show) boxes.Push(report.text);
  };
  return sink;
}

}  // namespace vorda::tools
