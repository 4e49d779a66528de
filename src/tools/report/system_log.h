// The system log: the two operations through which every part of the kernel
// prints a console line or reports an error.
//
// Printed lines go to standard output (as UTF-8) and to the log file; error
// reports go to standard error with their trace, each trace entry shown as
// file:line:column when the source can be read. Both first run the keep-alive
// steps that later subsystems plug in (sound tick, window messages, busy
// indicator), so long work keeps the program alive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/report/trace_list.h"

namespace vorda::tools {

// A kernel line (progress, start-up); shown on the console only while echo
// is on.
void PrintLine(std::string_view text);
// A line a script printed, with the script's trace; always shown.
void PrintLine(std::string_view text, const TTraceList& trace);

// Reports an error. With `show` set the user must see it: a message box once
// a window exists, standard error before that.
void ReportError(std::string_view text, const TTraceList* trace, bool show);

// Reports an error at a place in a source file (a compile error), shown as
// "file:line:column: text" followed by the source line with a caret under
// the column ("file@offset: text" when the file cannot be read).
void ReportErrorAt(std::string_view text, const std::string& file, int32_t position, bool show);

// Progress texts ("Initializing", "Parsing: " + file name, ...).
void StatusText(std::string_view text);

// The log file that printed lines and reports are also written to (native
// path); empty closes it. The file is started afresh.
void SetLogFile(const std::string& nativePath);

// The size past which the log file is rotated: it is renamed with ".1"
// added (replacing the older one) and a new file starts. 4 MiB by default.
void SetLogFileLimit(uint64_t bytes);

// Whether kernel lines also go to standard output (on by default; the
// script runner turns it off so that standard output holds exactly what the
// program printed). Lines always go to the log file.
void SetEchoToConsole(bool echo);

// One error report, whole, for the windows that show errors (the console,
// message boxes): every text in UTF-8.
struct ErrorReport {
  std::string message;              // the message alone
  std::string text;                 // the report as printed: message, places, the source line
  std::vector<std::string> places;  // each trace entry as file:line:column (or file@offset), innermost first
  bool show = false;                // the user must see it at once
};

// Where the system log's output goes; the default writes to standard output
// and standard error. Tests and windows install their own.
struct LogSink {
  std::function<void(std::string_view utf8Line)> printed;
  std::function<void(std::string_view utf8Report)> reported;
  std::function<void(std::string_view utf8Text)> messageBox;  // for `show`
  std::function<void(const ErrorReport& report)> error = nullptr;  // every report, whole
};
void SetLogSink(LogSink sink);
void ResetLogSink();

// What the default sink does with a line (a report is one line or more):
// writes it to the stream with a line end and flushes.
void WriteStandardLine(std::FILE* stream, std::string_view utf8);

// The keep-alive steps run on every printed line and report.
void SetKeepAlive(std::function<void()> keepAlive);

}  // namespace vorda::tools
