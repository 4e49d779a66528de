// "vorda play [PAGE.cmml | FOLDER]": starts the kernel as the program does
// and plays a game: the given page, or the folder's project and its main
// page (a folder of pages without a project file: its first page by name,
// and the project is made), or with no argument the user project in Usr/.
//
//   --headless   no window; the virtual clock, on which every call of the
//                frame loop is one frame later, so the run is the same on
//                every machine and as fast as the machine allows
//   --frames N   stops after N frames; the exit status is then 0, 1 when a
//                page did not compile, 2 when a run-time error was reported
//   --design     starts the page in design mode
//   --kernel DIR, --memory-limit MB: as for "vorda run"
//
// Kernel lines go to the log file; what scripts print goes to standard
// output, errors with their traces to standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "device/clock.h"
#include "kernel/frame_loop.h"
#include "kernel/game_window.h"
#include "kernel/pages.h"
#include "kernel/startup.h"
#include "resources/program_folder.h"
#include "resources/system_natives.h"
#include "runtime/interpreter.h"
#include "runtime/memory_budget.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

struct PlayOptions {
  std::string kernelFolder;
  std::string target;  // a page file or a folder, or empty
  bool headless = false;
  bool design = false;
  long frames = -1;  // -1: run until the program ends itself
};

bool ParsePlayOptions(std::span<char*> args, PlayOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    auto value = [&](const char*& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    const char* text = nullptr;
    if (std::strcmp(args[i], "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(args[i], "--design") == 0) {
      options.design = true;
    } else if (std::strcmp(args[i], "--frames") == 0) {
      char* end = nullptr;
      if (!value(text)) return false;
      options.frames = std::strtol(text, &end, 10);
      if (*end != '\0' || options.frames < 0) return false;
    } else if (std::strcmp(args[i], "--kernel") == 0) {
      if (!value(text)) return false;
      options.kernelFolder = text;
    } else if (std::strcmp(args[i], "--memory-limit") == 0) {
      char* end = nullptr;
      if (!value(text)) return false;
      unsigned long long megabytes = std::strtoull(text, &end, 10);
      if (*end != '\0') return false;
      SetMemoryLimit(static_cast<size_t>(megabytes) << 20);
    } else if (args[i][0] == '-' || !options.target.empty()) {
      return false;
    } else {
      options.target = args[i];
    }
  }
  return true;
}

// Where the game is: the page to open, or the project of a folder.
bool ChooseGame(const PlayOptions& options, StartupOptions& startup) {
  if (options.target.empty()) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::absolute(options.target, ec).lexically_normal();
  if (fs::is_directory(target, ec)) {
    startup.projectFile = (target / "default.vordaprj").string();
    if (fs::exists(startup.projectFile, ec)) return true;
    // A folder of pages without a project file: its first page (by name)
    // opens, and its project is made as loading a page makes it.
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(target, ec))
      if (entry.path().extension() == ".cmml") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    if (!pages.empty()) startup.pageArgument = pages.front().string();
    return true;
  }
  if (!fs::is_regular_file(target, ec)) {
    std::fprintf(stderr, "vorda play: '%s' is not found.\n", options.target.c_str());
    return false;
  }
  startup.pageArgument = target.string();
  return true;
}

}  // namespace

int RunPlay(std::span<char*> args) {
  PlayOptions options;
  if (!ParsePlayOptions(args, options)) {
    std::fprintf(stderr,
                 "Usage: vorda play [--headless] [--frames N] [--design] [--kernel DIR] [--memory-limit MB] "
                 "[PAGE.cmml | FOLDER]\n");
    return 2;
  }
  StartupOptions startup;
  startup.design = options.design;
  if (!ChooseGame(options, startup)) return 2;
  ProgramFolderSearch search = FindProgramFolder(options.kernelFolder);
  if (!search.folder) {
    std::fprintf(stderr, "vorda: %s\n", NoKernelMessage(search).c_str());
    return 1;
  }
  startup.programFolder = *search.folder;
  tools::SetEchoToConsole(false);

  // Until the window arrives, a run without --headless plays in real time
  // without showing anything.
  VirtualClock virtualClock;
  RealClock realClock;
  Clock& clock = options.headless ? static_cast<Clock&>(virtualClock) : realClock;
  SetCurrentClock(&clock);
  HeadlessWindow window;
  FrameLoop loop(clock, window);
  if (!StartKernel(startup, window, loop)) return 1;

  // On the virtual clock every idle call is one frame interval; on the real
  // clock frames are counted by the time that passed.
  const double start = clock.NowMs();
  for (long call = 0;; ++call) {
    if (options.frames >= 0) {
      double elapsedFrames = (clock.NowMs() - start) / FramePeriodMs();
      if ((options.headless ? call : static_cast<long>(elapsedFrames)) >= options.frames) break;
    }
    bool idle = loop.IdleCall();
    if (idle && !options.headless) clock.Sleep(1);
  }
  std::fflush(stdout);
  if (PageRun().compileFailed) return 1;
  return RunTimeErrorCount() > 0 ? 2 : 0;
}

}  // namespace vorda::app
