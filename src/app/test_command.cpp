// "vorda test [FOLDER]": runs a game's tests (FOLDER/tests/*.vorda, each a
// class extending GameTest) headless, one after the other in this process,
// each in a kernel of its own beside the game started on its main page.
// One line per test, a closing count, and the screen of a failed check
// saved in vorda-test-failures/ (docs/testing.md).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/kernel_options.h"
#include "device/audio_output.h"
#include "device/input_source.h"
#include "kernel/frame_loop.h"
#include "kernel/game_test.h"
#include "kernel/kernel.h"
#include "kernel/startup.h"
#include "platform/ascii_case.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/kernel_path.h"
#include "screen/main_screen.h"
#include "sound/audio_output_maker.h"
#include "sound/midi_player_launch.h"
#include "sound/sound_manager.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

namespace fs = std::filesystem;
using platform::KernelPath;

constexpr int64_t kDefaultMaxFrames = 36000;

struct Outcome {
  std::vector<std::string> failures;
  int64_t frames = 0;
};

// Runs one test in a kernel of its own; the screen of its first failure is
// saved as `shot`.
Outcome RunOneTest(const std::string& kernelFolder, const KernelPath& project, const fs::path& testFile,
                   int64_t maxFrames, const fs::path& shot) {
  Kernel kernel;
  Outcome outcome;
  VirtualClock clock;
  SetCurrentClock(&clock);
  SetAudioOutputMaker([] { return device::MakeNullAudioOutput(); });
  SetMidiPlayerEnabled(false);
  MainScreen screen;
  FrameLoop loop(clock, screen);
  GameTestRun run(screen, loop, maxFrames);
  device::SetCurrentInputSource(&run);
  // The game's printed lines are not the runner's: only errors are shown.
  tools::SetLogSink({[](std::string_view) {},
                     [](std::string_view report) { tools::WriteStandardLine(stderr, report); },
                     [](std::string_view) {}});
  StartupOptions startup;
  startup.programFolder = kernelFolder;
  startup.projectFile = project;
  if (!StartKernel(startup, screen, loop)) {
    outcome.failures.push_back("the game did not start (the error is above)");
  } else {
    bool shotTaken = false;
    run.Run(KernelPath::FromNative(testFile.string()).Text(), testFile.stem().string(), [&](const std::string&) {
      if (shotTaken) return;
      shotTaken = true;
      std::error_code ec;
      fs::create_directories(shot.parent_path(), ec);
      screen.SaveScreenshot(shot.string());
    });
    outcome.failures = run.Failures();
    outcome.frames = run.FramesRun();
  }
  tools::ResetLogSink();
  device::SetCurrentInputSource(nullptr);
  StopMidiPlayer();
  FreeSoundComponent();
  return outcome;
}

}  // namespace

int RunTest(const Arguments& args) {
  std::vector<std::string> operands = args.Operands();
  if (operands.size() > 1) return args.UsageError("one game at a time");
  const fs::path folder = NamedFromHere(operands.empty() ? "." : operands.front()).Native();
  const std::string shown = operands.empty() ? "." : KernelPath::Named(operands.front()).Shown();
  std::optional<std::string> project = platform::FindPathIgnoringCase((folder / "default.vordaprj").string());
  if (!project) {
    std::fprintf(stderr, "vorda test: '%s' holds no game: there is no default.vordaprj.\n", shown.c_str());
    return kExitFailed;
  }
  std::vector<fs::path> tests;
  std::error_code ec;
  if (std::optional<std::string> testsFolder = platform::FindPathIgnoringCase((folder / "tests").string()))
    for (const auto& entry : fs::directory_iterator(*testsFolder, ec)) {
      std::string name = entry.path().filename().string();
      if (name.size() > 6 && platform::EqualIgnoringAsciiCase(name.substr(name.size() - 6), ".vorda"))
        tests.push_back(entry.path());
    }
  std::sort(tests.begin(), tests.end());
  if (tests.empty()) {
    std::fprintf(stderr, "vorda test: '%s' has no tests: write them in %s/tests/*.vorda (see docs/testing.md).\n",
                 shown.c_str(), shown.c_str());
    return kExitFailed;
  }
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder) return kExitFailed;
  const int64_t maxFrames = static_cast<int64_t>(args.WholeNumber("--max-frames", kDefaultMaxFrames));
  tools::SetEchoToConsole(false);

  // Beside where the command was given (a kernel's start-up moves the
  // program into the game's folder).
  const fs::path failures = fs::absolute("vorda-test-failures", ec);
  int passed = 0, failed = 0;
  for (const fs::path& test : tests) {
    const std::string name = test.stem().string();
    const fs::path shot = failures / (name + ".png");
    Outcome outcome = RunOneTest(*kernelFolder, KernelPath::FromNative(*project), test, maxFrames, shot);
    if (outcome.failures.empty()) {
      ++passed;
      std::printf("ok    %s (%lld frames)\n", name.c_str(), static_cast<long long>(outcome.frames));
    } else {
      ++failed;
      std::printf("FAIL  %s: %s\n", name.c_str(), outcome.failures.front().c_str());
      for (size_t i = 1; i < outcome.failures.size(); ++i) std::printf("      %s\n", outcome.failures[i].c_str());
      if (fs::exists(shot, ec))
        std::printf("      the screen of that frame: %s\n", (fs::path("vorda-test-failures") / shot.filename()).string().c_str());
    }
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace vorda::app
