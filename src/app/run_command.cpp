// "vorda run FILE.vorda [CLASS.vorda ...]" and "vorda eval TEXT": the way to
// try the language at a terminal. The kernel starts without a window, the
// files are compiled as classes (a file may leave out "extends Object;") and
// the main file's class body runs to its end. Standard output holds exactly
// what the program printed; start-up lines go to the log file. `--writable
// DIR` keeps the log and the class files in DIR rather than in the usual
// writable folder, so that runs can keep their class files apart.
//
// Exit status: 0 after a normal end, 1 after a compile error, 2 after a
// run-time error (each reported on standard error with file:line:column).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/console.h"
#include "compiler/source_evaluation.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "kernel/collection.h"
#include "kernel/startup.h"
#include "resources/paths.h"
#include "resources/program_folder.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/memory_budget.h"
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

struct Options {
  std::string kernelFolder;
  std::string writableFolder;  // --writable: where the log and the class files go
  bool statistics = false;  // --stats: the memory statistics on standard error at the end
  std::vector<std::string> rest;
};

bool ParseOptions(std::span<char*> args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (std::strcmp(args[i], "--kernel") == 0) {
      if (i + 1 >= args.size()) return false;
      options.kernelFolder = args[++i];
    } else if (std::strcmp(args[i], "--writable") == 0) {
      if (i + 1 >= args.size()) return false;
      options.writableFolder = args[++i];
    } else if (std::strcmp(args[i], "--stats") == 0) {
      options.statistics = true;
    } else if (std::strcmp(args[i], "--memory-limit") == 0) {
      // Megabytes the script world may take (0: no limit); past it an
      // allocation ends the process that asked with "Out of memory".
      char* end = nullptr;
      if (i + 1 >= args.size()) return false;
      unsigned long long megabytes = std::strtoull(args[++i], &end, 10);
      if (*end != '\0') return false;
      SetMemoryLimit(static_cast<size_t>(megabytes) << 20);
    } else {
      options.rest.emplace_back(args[i]);
    }
  }
  return !options.rest.empty();
}

// Starts the kernel for a console program.
bool Start(const Options& options) {
  tools::SetEchoToConsole(false);
  ProgramFolderSearch search = FindProgramFolder(options.kernelFolder);
  if (!search.folder) {
    std::fprintf(stderr, "vorda: %s\n", NoKernelMessage(search).c_str());
    return false;
  }
  if (!StartKernelLibrary(*search.folder, options.writableFolder)) return false;
  compiler::SetImplicitSuperclass(Kernel().object);
  return true;
}

// Runs the class body of a new instance of `cls` to its end, slice by
// slice, with the automatic collection between slices; answers the exit
// status (2 after a run-time error).
int RunBody(TRTTI* cls, const Options& options) {
  TValue main = TValue::Make(vtObject, RefOfObject(NewInstance(cls)));
  TProcess* process = TProcess::Create(main, {}, "", kMainStackSize);
  while (!process->Halted) {
    Run(process, kDefaultSliceSteps);
    if (!process->Halted) CollectBetweenSlices(process);
  }
  int status = process->ResultCode == 2 ? 2 : 0;
  TProcess::Free(process);
  std::fflush(stdout);
  if (options.statistics) PrintStatistics();
  return status;
}

}  // namespace

int RunRun(std::span<char*> args) {
  Options options;
  if (!ParseOptions(args, options)) {
    std::fprintf(stderr,
                 "Usage: vorda run [--kernel DIR] [--writable DIR] [--memory-limit MB] [--stats] MAIN.vorda "
                 "[CLASS.vorda ...]\n");
    return 2;
  }
  std::vector<std::string> files;
  for (const std::string& file : options.rest) {
    auto found = platform::FindPathIgnoringCase(file);
    std::error_code ec;
    if (!found || !std::filesystem::is_regular_file(*found, ec)) {
      std::fprintf(stderr, "vorda run: '%s'%s\n", file.c_str(), found ? " is not a file." : " is not found.");
      return 2;
    }
    files.push_back(std::filesystem::absolute(*found).lexically_normal().string());
  }
  if (!Start(options)) return 1;

  // The program's classes, named after their files, in a list of their own.
  auto* program = new TResourceList();
  program->name = "program";
  RootResource()->Add(program);
  std::vector<TRTTI*> classes;
  for (const std::string& file : files) {
    std::string path = ToKernelPath(file);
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
    return 1;
  }

  return RunBody(classes.front(), options);
}

int RunEval(std::span<char*> args) {
  Options options;
  if (!ParseOptions(args, options) || options.rest.size() != 1) {
    std::fprintf(stderr, "Usage: vorda eval [--kernel DIR] [--writable DIR] [--memory-limit MB] [--stats] TEXT\n");
    return 2;
  }
  if (!Start(options)) return 1;
  // The text is a class of its own, shown in reports as "<eval>". A
  // terminal passes it in UTF-8: the kernel reads it in Shift-JIS.
  const std::string name = "<eval>";
  const std::string text = platform::ToKernelText(options.rest[0]);
  tools::ScopedSourceText readable(name, text);
  auto* cls = new TRTTI("eval");
  cls->sourcePath = name;
  RootResource()->Add(cls);
  tools::SetEchoToConsole(false);
  if (compiler::CompileClassText(*cls, text, true) || !cls->compiled) return 1;
  return RunBody(cls, options);
}

}  // namespace vorda::app
