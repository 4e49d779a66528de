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
#include "kernel/recording_clocks.h"
#include "kernel/scripted_input.h"
#include "kernel/startup.h"
#include "kernel/system_natives.h"
#include "kernel/turns.h"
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

// A headless game in a kernel of its own, as a test sees it: the virtual
// clock (or a replay's), no sound device, the game's printed lines kept
// from the runner's output (errors are shown).
struct TestGame {
  Kernel kernel;
  VirtualClock virtualClock;
  ReplayClock replayClock;
  MainScreen screen;
  std::optional<FrameLoop> loop;

  explicit TestGame(bool replay) {
    Clock& clock = replay ? static_cast<Clock&>(replayClock) : virtualClock;
    SetCurrentClock(&clock);
    SetAudioOutputMaker([] { return device::MakeNullAudioOutput(); });
    SetMidiPlayerEnabled(false);
    loop.emplace(clock, screen);
    tools::SetLogSink({[](std::string_view) {},
                       [](std::string_view report) { tools::WriteStandardLine(stderr, report); },
                       [](std::string_view) {}});
  }
  ~TestGame() {
    tools::ResetLogSink();
    device::SetCurrentInputSource(nullptr);
    StopMidiPlayer();
    FreeSoundComponent();
  }
  bool Start(const std::string& kernelFolder, const KernelPath& project) {
    StartupOptions startup;
    startup.programFolder = kernelFolder;
    startup.projectFile = project;
    if (!StartKernel(startup, screen, *loop)) return false;
    // No browser starts during a test: a ranking's address is printed.
    ActiveKernel().ranking.SetOpener(device::MakeLoggingUrlOpener());
    return true;
  }
};

// Plays a recording (a test file ending in .replay) to its end: it fails
// where the screen first differs from what was recorded.
Outcome RunOneReplay(const std::string& kernelFolder, const KernelPath& project, const fs::path& recording,
                     const fs::path& shot) {
  Outcome outcome;
  std::string error;
  std::optional<ScriptedInput> input = ReadScriptedInput(recording.string(), recording.string(), &error);
  if (!input) {
    outcome.failures.push_back(error);
    return outcome;
  }
  TestGame game(true);
  input->StandInForDevices();
  if (!game.Start(kernelFolder, project)) {
    outcome.failures.push_back("the game did not start (the error is above)");
    return outcome;
  }
  input->RestoreSeed();
  Turns turns{game.screen};
  turns.scripted = &*input;
  turns.replayClock = &game.replayClock;
  for (int64_t turn = 1; turn <= input->LastFrame() && !ExitRequested(); ++turn) {
    turns.Before(turn);
    game.loop->IdleCall();
    ++outcome.frames;
    if (!turns.After(turn)) {
      outcome.failures.push_back(turns.divergence);
      std::error_code ec;
      fs::create_directories(shot.parent_path(), ec);
      game.screen.SaveScreenshot(shot.string());
      break;
    }
  }
  return outcome;
}

// Runs one test in a kernel of its own; the screen of its first failure is
// saved as `shot`.
Outcome RunOneTest(const std::string& kernelFolder, const KernelPath& project, const fs::path& testFile,
                   int64_t maxFrames, const fs::path& shot) {
  Outcome outcome;
  TestGame game(false);
  MainScreen& screen = game.screen;
  GameTestRun run(screen, *game.loop, maxFrames);
  device::SetCurrentInputSource(&run);
  // The printed lines are the test's to check, not the runner's to show.
  tools::SetLogSink({[&run](std::string_view line) { run.HearPrinted(line); },
                     [](std::string_view report) { tools::WriteStandardLine(stderr, report); },
                     [](std::string_view) {}});
  if (!game.Start(kernelFolder, project)) {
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
  return outcome;
}

}  // namespace

int RunTest(const Arguments& args) {
  std::vector<std::string> operands = args.Operands();
  if (operands.size() > 1) return args.UsageError("one game at a time");
  const fs::path folder = NamedFromHere(operands.empty() ? "." : operands.front()).Native();
  const std::string shown = operands.empty() ? "." : KernelPath::Named(operands.front()).Shown();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "vorda test: '%s' is not a folder: name the folder of a game.\n", shown.c_str());
    return kExitFailed;
  }
  std::optional<std::string> project = platform::FindPathIgnoringCase((folder / "default.vordaprj").string());
  if (!project) {
    std::fprintf(stderr, "vorda test: '%s' holds no game: there is no default.vordaprj.\n", shown.c_str());
    return kExitFailed;
  }
  std::vector<fs::path> tests;
  if (std::optional<std::string> testsFolder = platform::FindPathIgnoringCase((folder / "tests").string()))
    for (const auto& entry : fs::directory_iterator(*testsFolder, ec)) {
      std::string name = entry.path().filename().string();
      auto endsWith = [&name](std::string_view suffix) {
        return name.size() > suffix.size() &&
               platform::EqualIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
      };
      if (endsWith(".vorda") || endsWith(".replay")) tests.push_back(entry.path());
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
    const KernelPath projectPath = KernelPath::FromNative(*project);
    Outcome outcome = platform::EqualIgnoringAsciiCase(test.extension().string(), ".vorda")
                          ? RunOneTest(*kernelFolder, projectPath, test, maxFrames, shot)
                          : RunOneReplay(*kernelFolder, projectPath, test, shot);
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
