#include "tools/report/system_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/active_context.h"
#include "platform/text_encoding.h"
#include "tools/report/report_context.h"
#include "tools/report/source_position.h"

namespace vorda::tools {
namespace {

// The active kernel's log, or nullptr: then lines go to the standard streams.
LogState* FindState() {
  ReportContext* context = ActiveContext<ReportContext>::Find();
  return context ? &context->log : nullptr;
}
LogState& State() { return ActiveContext<ReportContext>::Get().log; }

void KeepAlive() {
  LogState* state = FindState();
  if (state && state->keepAlive) state->keepAlive();
}

// Keeps one old file beside the log when it grows past its limit.
void RotateLog(LogState& state) {
  state.logFile.close();
  std::error_code ignored;
  std::filesystem::rename(state.logPath, state.logPath + ".1", ignored);
  state.logFile.open(state.logPath, std::ios::out | std::ios::trunc);
  state.logBytes = 0;
}

void WriteLog(std::string_view utf8) {
  LogState* state = FindState();
  if (!state) return;
  auto& file = state->logFile;
  if (!file.is_open()) return;
  if (state->logBytes > 0 && state->logBytes + utf8.size() + 1 > state->logLimit) RotateLog(*state);
  file << utf8 << '\n';
  file.flush();
  state->logBytes += utf8.size() + 1;
}

// The report as the user reads it: the message, then one line per trace
// entry; under the first, innermost one its source line with a caret.
std::string FormatReport(std::string_view text, const TTraceList* trace) {
  std::string out = platform::SjisToUtf8(text);
  if (trace) {
    for (size_t i = 0; i < trace->Count(); ++i) {
      const auto& entry = trace->EntryAt(i);
      out += "\n  at " + platform::SjisToUtf8(DescribePlace(entry.path, entry.position));
      if (i == 0) {
        if (auto pos = PositionInFile(entry.path, entry.position)) {
          out += "\n" + platform::SjisToUtf8(ShowSourceLine(*pos, "    "));
        }
      }
    }
  }
  return out;
}

// A compile error as compilers show them, so that editors can jump to it:
// "file:line:column: message", then the line with a caret under the column.
std::string FormatPlacedText(std::string_view text, const std::string& file, int32_t position) {
  std::string out = DescribePlace(file, position) + ": " + std::string(text);
  if (auto pos = PositionInFile(file, position)) out += "\n" + ShowSourceLine(*pos, "  ");
  return out;
}

void WriteLine(std::string_view text, bool toConsole) {
  KeepAlive();
  std::string utf8 = platform::SjisToUtf8(text);
  WriteLog(utf8);
  if (!toConsole) return;
  LogState* state = FindState();
  if (state && state->customSink) {
    if (state->sink.printed) state->sink.printed(utf8);
    return;
  }
  WriteStandardLine(stdout, utf8);
}

// Hands a report to the log file and the sink (or standard error).
// `places` are the places it names, as file:line:column (Shift-JIS).
void Deliver(std::string_view message, const std::string& report, const std::vector<std::string>& places,
             bool show) {
  KeepAlive();
  WriteLog(report);
  LogState* state = FindState();
  if (state && state->customSink) {
    const LogSink& sink = state->sink;
    if (sink.reported) sink.reported(report);
    if (show && sink.messageBox) sink.messageBox(report);
    if (sink.error) {
      ErrorReport whole{platform::SjisToUtf8(message), report, {}, show};
      for (const std::string& place : places) whole.places.push_back(platform::SjisToUtf8(place));
      sink.error(whole);
    }
    return;
  }
  WriteStandardLine(stderr, report);
}

}  // namespace

void WriteStandardLine(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void PrintLine(std::string_view text) {
  LogState* state = FindState();
  WriteLine(text, !state || state->echo);
}

void PrintLine(std::string_view text, const TTraceList& /*trace*/) {
  // The console shows a printed line without its trace; the trace is kept
  // in the interface for the debugger.
  WriteLine(text, true);
}

void ReportError(std::string_view text, const TTraceList* trace, bool show) {
  std::vector<std::string> places;
  for (size_t i = 0; trace && i < trace->Count(); ++i)
    places.push_back(DescribePlace(trace->EntryAt(i).path, trace->EntryAt(i).position));
  Deliver(text, FormatReport(text, trace), places, show);
}

void ReportErrorAt(std::string_view text, const std::string& file, int32_t position, bool show) {
  Deliver(text, platform::SjisToUtf8(FormatPlacedText(text, file, position)), {DescribePlace(file, position)}, show);
}

void StatusText(std::string_view /*text*/) {}

void SetLogFile(const std::string& nativePath) {
  LogState& state = State();
  if (state.logFile.is_open()) state.logFile.close();
  state.logPath = nativePath;
  state.logBytes = 0;
  if (!nativePath.empty()) state.logFile.open(nativePath, std::ios::out | std::ios::trunc);
}

void SetLogFileLimit(uint64_t bytes) { State().logLimit = bytes; }

void SetEchoToConsole(bool echo) { State().echo = echo; }

void SetLogSink(LogSink sink) {
  State().sink = std::move(sink);
  State().customSink = true;
}

void ResetLogSink() {
  State().sink = LogSink{};
  State().customSink = false;
}

void SetKeepAlive(std::function<void()> keepAlive) { State().keepAlive = std::move(keepAlive); }

}  // namespace vorda::tools
