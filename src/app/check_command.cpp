// "vorda check [FOLDER | PAGE.cmml | FILE.vorda]": the fast check before a
// long play. Compiles every class of a game's project and pages, builds and
// compiles every page's generators, and compiles every music source of the
// folder, running nothing. Each error is printed once on standard error as
// FILE:LINE:COLUMN: message (FILE: message when it is about the whole file),
// warnings as FILE:LINE:COLUMN: warning: message; a summary line goes to
// standard output.
//
// Without an argument the current folder is checked. Exit status: 0 when
// no error was found (warnings allowed), 1 when one was (or the target or
// the kernel is missing), 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/console.h"
#include "app/kernel_options.h"
#include "kernel/game_check.h"
#include "kernel/startup.h"
#include "platform/ascii_case.h"
#include "platform/text_encoding.h"
#include "resources/paths.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

namespace fs = std::filesystem;

enum class Target { Folder, Page, ClassSource };

// A file as the user named it: relative to the current folder when it lies
// below it, else whole.
std::string Shown(const std::string& kernelPath, const fs::path& currentFolder) {
  fs::path file(tools::NativePath(kernelPath));
  std::error_code error;
  fs::path relative = fs::relative(file, currentFolder, error);
  if (error || relative.empty() || *relative.begin() == "..") return file.string();
  return relative.string();
}

void PrintFinding(const CheckFinding& finding, const fs::path& currentFolder) {
  std::string line;
  if (!finding.file.empty()) {
    line = Shown(finding.file, currentFolder);
    if (finding.line > 0) line += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
    line += ": ";
  }
  if (finding.warning) line += "warning: ";
  PrintUtf8(stderr, line + finding.text + "\n");
}

// "No errors.", "1 error in 1 file.", "3 errors in 2 files.", with the
// warnings after.
std::string Summary(const std::vector<CheckFinding>& findings) {
  size_t errors = 0, warnings = 0;
  std::map<std::string, bool> files;
  for (const CheckFinding& finding : findings) {
    if (finding.warning) {
      ++warnings;
    } else {
      ++errors;
      files[platform::LowerAscii(finding.file)] = true;
    }
  }
  auto count = [](size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::string summary = errors == 0 ? "No errors" : count(errors, "error", "errors") + " in " + count(files.size(), "file", "files");
  if (warnings > 0) summary += " (" + count(warnings, "warning", "warnings") + ")";
  return summary + ".";
}

}  // namespace

int RunCheck(const Arguments& args) {
  if (args.Operands().size() > 1)
    return args.UsageError("one game at a time: '" + args.Operands()[0] + "' or '" + args.Operands()[1] + "'?");
  const std::string target = args.Operands().empty() ? "." : args.Operands().front();
  std::error_code error;
  const fs::path currentFolder = fs::current_path(error);
  fs::path path = NamedFromHere(target).Native();
  Target kind = Target::Folder;
  if (!fs::is_directory(path, error)) {
    if (!fs::is_regular_file(path, error)) {
      std::fprintf(stderr, "vorda check: '%s' is not found.\n", TypedPathShown(target).c_str());
      return kExitFailed;
    }
    std::string extension = platform::LowerAscii(path.extension().string());
    if (extension == ".cmml") {
      kind = Target::Page;
    } else if (extension == ".vorda") {
      kind = Target::ClassSource;
    } else {
      std::fprintf(stderr, "vorda check: '%s' is no folder, page (.cmml) or class source (.vorda).\n",
                   TypedPathShown(target).c_str());
      return kExitFailed;
    }
  }
  if (path.filename().empty()) path = path.parent_path();  // "folder/" as "folder"

  tools::SetEchoToConsole(false);
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder || !StartKernelLibrary(*kernelFolder)) return kExitFailed;

  GameCheck check;
  // What the kernel reports on its own while the game is read (a tag that
  // names no kind of resource, a missing linked file) is an error too.
  tools::SetLogSink({[](std::string_view) {},
                     [&check](std::string_view report) { check.AddReport(platform::Utf8ToSjis(report)); }, nullptr});
  const std::string kernelPath = ToKernelPath(path.string());
  switch (kind) {
    case Target::Folder:
      check.CheckFolder(kernelPath);
      break;
    case Target::Page:
      check.CheckPage(kernelPath);
      break;
    case Target::ClassSource:
      check.CheckClassSource(kernelPath);
      break;
  }
  tools::ResetLogSink();

  bool failed = false;
  for (const CheckFinding& finding : check.Findings()) {
    PrintFinding(finding, currentFolder);
    failed = failed || !finding.warning;
  }
  std::printf("%s\n", Summary(check.Findings()).c_str());
  return failed ? kExitFailed : kExitOk;
}

}  // namespace vorda::app
