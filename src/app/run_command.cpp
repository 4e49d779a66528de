// "vorda run FILE.vorda [CLASS.vorda ...]" and "vorda eval TEXT": the way to
// try the language at a terminal. The kernel starts without a window, the
// files are compiled as classes (a file may leave out "extends Object;") and
// the main file's class body runs to its end. Standard output holds exactly
// what the program printed; start-up lines go to the log file. `--writable
// DIR` keeps the log and the class files in DIR rather than in the usual
// writable folder, so that runs can keep their class files apart.
//
// Exit status: 0 after a normal end, 1 after a compile error or a file that
// cannot be read, 2 after a run-time error (each reported on standard error
// with file:line:column) or a wrong command line.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/kernel_options.h"
#include "compiler/source_evaluation.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "kernel/collection.h"
#include "kernel/startup.h"
#include "resources/paths.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "kernel/system_natives.h"
#include "runtime/interpreter.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

// A console program's main process gets a roomier stack than a game object's
// 1024 bytes, so that ordinary recursion works. Other processes (those the
// program makes, destructors) keep the default.
constexpr int32_t kMainStackSize = 256 * 1024;

// Starts the kernel for a console program.
bool Start(const Arguments& args) {
  tools::SetEchoToConsole(false);
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder || !StartKernelLibrary(*kernelFolder, args.PathFromHere("--writable"))) return false;
  compiler::SetImplicitSuperclass(CoreClasses().object);
  return true;
}

// Runs the class body of a new instance of `cls` to its end, slice by
// slice, with the automatic collection between slices; answers the exit
// status (2 after a run-time error, in the main process or in any process
// it started).
int RunBody(TRTTI* cls, bool statistics) {
  uint64_t errorsBefore = RunTimeErrorCount();
  TValue main = TValue::Make(vtObject, RefOfObject(NewInstance(cls)));
  TProcess* process = TProcess::Create(main, {}, "", kMainStackSize);
  while (!process->Halted && !ExitRequested()) {
    Run(process, kDefaultSliceSteps);
    if (!process->Halted) CollectBetweenSlices(process);
  }
  int status = process->ResultCode == 2 || RunTimeErrorCount() > errorsBefore ? kExitRunTimeError : kExitOk;
  if (std::optional<int> asked = ExitRequested()) status = *asked;
  TProcess::Free(process);
  std::fflush(stdout);
  if (statistics) PrintStatistics();
  return status;
}

}  // namespace

int RunRun(const Arguments& args) {
  if (args.Operands().empty()) return args.UsageError("which file? FILE.vorda is missing");
  const bool statistics = ApplyKernelOptions(args);
  std::vector<std::string> files;
  for (const std::string& file : args.Operands()) {
    auto found = platform::FindPathIgnoringCase(NamedFromHere(file).Native());
    std::error_code ec;
    if (!found || !std::filesystem::is_regular_file(*found, ec)) {
      std::fprintf(stderr, "vorda run: '%s'%s\n", TypedPathShown(file).c_str(), found ? " is not a file." : " is not found.");
      return kExitFailed;
    }
    files.push_back(ToKernelPath(*found));
  }
  if (!Start(args)) return kExitFailed;

  // The program's classes, named after their files, in a list of their own.
  auto* program = new TResourceList();
  program->name = "program";
  RootResource()->Add(program);
  std::vector<TRTTI*> classes;
  for (const std::string& path : files) {
    auto* cls = new TRTTI(BaseName(path));
    cls->sourcePath = path;
    cls->RegisterAlias();
    program->Add(cls);
    classes.push_back(cls);
  }
  try {
    program->Initialize();
  } catch (const ERuntimeError& error) {
    // Each class's compile errors were reported as they happened; this one
    // belongs to the classes together (a recursive inheritance).
    tools::ReportError(error.what(), nullptr, true);
    return kExitFailed;
  }

  return RunBody(classes.front(), statistics);
}

int RunEval(const Arguments& args) {
  if (args.Operands().size() != 1)
    return args.UsageError(args.Operands().empty() ? "which text? TEXT is missing"
                                                   : "one text only (quote it as one argument)");
  const bool statistics = ApplyKernelOptions(args);
  if (!Start(args)) return kExitFailed;
  // The text is a class of its own, shown in reports as "<eval>". A
  // terminal passes it in UTF-8: the kernel reads it in Shift-JIS.
  const std::string name = "<eval>";
  const std::string text = platform::ToKernelText(args.Operands().front());
  tools::ScopedSourceText readable(name, text);
  auto* cls = new TRTTI("eval");
  cls->sourcePath = name;
  RootResource()->Add(cls);
  tools::SetEchoToConsole(false);
  if (compiler::CompileClassText(*cls, text, true) || !cls->compiled) return kExitFailed;
  return RunBody(cls, statistics);
}

}  // namespace vorda::app
