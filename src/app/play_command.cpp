// "vorda play [PAGE.cmml | FOLDER]": starts the kernel as the program does
// and plays a game: the given page, or the folder's project and its main
// page (a folder of pages without a project file: its first page by name,
// and the project is made), or with no argument the user project in Usr/.
//
//   --headless   no window; the virtual clock, on which every call of the
//                frame loop is one frame later, so the run is the same on
//                every machine and as fast as the machine allows
//   --frames N   stops after N frames; the exit status is then 0, 1 when a
//                page was missing, damaged or did not compile, 2 when a
//                run-time error was reported
//   --design     starts the page in design mode
//   --fullscreen (or FULLSCREEN first): a borderless window over the display
//   --screenshot FILE.png   saves the last drawn frame when the run ends
//   --window-shot FILE.png  saves the whole window as shown (menus included)
//   --record-sound FILE.wav with --headless: saves what the sound played
//   --lang CODE  the language of messages and menus for this run ("en",
//                "ja"), instead of the one chosen in the Options menu
//   --kernel DIR, --memory-limit MB, --stats: as for "vorda run"
//
// Without --headless the game plays in a window, in real time.
// Kernel lines go to the log file; what scripts print goes to standard
// output, errors with their traces to standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/main_window.h"
#include "app/sound_recording.h"
#include "device/audio_output.h"
#include "device/input_source.h"
#include "device/sdl_input_source.h"
#include "kernel/frame_loop.h"
#include "kernel/language.h"
#include "kernel/pages.h"
#include "kernel/startup.h"
#include "platform/clock.h"
#include "resources/program_folder.h"
#include "resources/system_natives.h"
#include "runtime/interpreter.h"
#include "runtime/memory_budget.h"
#include "sound/audio_output_maker.h"
#include "sound/midi_player_launch.h"
#include "sound/offline_render.h"
#include "sound/sound_manager.h"
#include "screen/main_screen.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

struct PlayOptions {
  std::string kernelFolder;
  std::string target;  // a page file or a folder, or empty
  bool headless = false;
  bool design = false;
  bool fullScreen = false;
  std::string screenshot;  // saved when the run ends
  std::string windowShot;  // the whole window as shown, saved when the run ends
  bool statistics = false;     // --stats: the memory statistics at the end
  std::string soundRecording;  // headless: what the sound played, saved when the run ends
  std::string language;        // --lang: the messages' language for this run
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
    } else if (std::strcmp(args[i], "--fullscreen") == 0 || (i == 0 && std::strcmp(args[i], "FULLSCREEN") == 0)) {
      options.fullScreen = true;
    } else if (std::strcmp(args[i], "--screenshot") == 0) {
      if (!value(text)) return false;
      options.screenshot = text;
    } else if (std::strcmp(args[i], "--window-shot") == 0) {
      if (!value(text)) return false;
      options.windowShot = text;
    } else if (std::strcmp(args[i], "--record-sound") == 0) {
      if (!value(text)) return false;
      options.soundRecording = text;
    } else if (std::strcmp(args[i], "--lang") == 0) {
      if (!value(text) || *text == '\0') return false;
      options.language = text;
    } else if (std::strcmp(args[i], "--stats") == 0) {
      options.statistics = true;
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

// On the virtual clock every idle call is one frame interval later: N calls
// are N frames.
void PlayHeadless(FrameLoop& loop, long frames, SoundRecorder* recorder) {
  for (long call = 0; frames < 0 || call < frames; ++call) {
    loop.IdleCall();
    if (recorder) recorder->Capture();
  }
}

// The window's own loop: events, the frame loop, the window's two timers,
// and a wait until the next frame is due rather than a busy loop.
void PlayInWindow(MainWindow& window, MainScreen& screen, FrameLoop& loop, Clock& clock, long frames) {
  const double start = clock.NowMs();
  double lastSecond = start, lastFifth = start, lastUi = start, lastSound = start;
  uint32_t drawn = loop.DrawCount();
  for (;;) {
    if (frames >= 0 && (clock.NowMs() - start) / FramePeriodMs() >= frames) break;
    double untilNextFrame = loop.LastFrameTime() + FramePeriodMs() - clock.NowMs();
    if (!window.Pump(untilNextFrame > 1 ? static_cast<int32_t>(untilNextFrame) : 0)) break;
    loop.IdleCall();
    double now = clock.NowMs();
    if (now - lastSecond >= 1000) {
      lastSecond = now;
      screen.SecondTick();
    }
    if (now - lastFifth >= 200) {
      lastFifth = now;
      screen.FifthSecondTick();
    }
    // The synthesizer's own timer, besides the frame loop's ticks.
    if (now - lastSound >= kSondrelInterval) {
      lastSound = now;
      TickSound();
    }
    // The menus answer the mouse even while the game draws nothing.
    if (loop.DrawCount() != drawn) {
      drawn = loop.DrawCount();
      lastUi = now;
    } else if (now - lastUi >= 50) {
      window.RefreshUi();
      lastUi = now;
    }
  }
}

}  // namespace

int RunPlay(std::span<char*> args) {
  PlayOptions options;
  if (!ParsePlayOptions(args, options) || (!options.soundRecording.empty() && !options.headless)) {
    std::fprintf(stderr,
                 "Usage: vorda play [--headless] [--frames N] [--design] [--fullscreen] [--screenshot FILE.png]\n"
                 "                  [--window-shot FILE.png] [--record-sound FILE.wav (with --headless)]\n"
                 "                  [--lang en|ja] [--kernel DIR] [--memory-limit MB] [--stats] [PAGE.cmml | FOLDER]\n");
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
  if (!options.language.empty() && !HasMessageTable(startup.programFolder, options.language)) {
    std::fprintf(stderr, "vorda play: there is no message table for the language '%s' in %s/kernel.\n",
                 options.language.c_str(), startup.programFolder.c_str());
    return 2;
  }
  startup.language = options.language;
  tools::SetEchoToConsole(false);

  VirtualClock virtualClock;
  RealClock realClock;
  Clock& clock = options.headless ? static_cast<Clock&>(virtualClock) : realClock;
  SetCurrentClock(&clock);
  // Headless, the sound is rendered on the virtual clock and heard by no
  // one (or recorded), and no MIDI player starts.
  SoundRecorder recorder;
  if (options.headless && !options.soundRecording.empty())
    SetAudioOutputMaker([&recorder] { return recorder.MakeOutput(); });
  else if (options.headless)
    SetAudioOutputMaker([] { return device::MakeNullAudioOutput(); });
  SetMidiPlayerEnabled(!options.headless);
  MainScreen screen;
  FrameLoop loop(clock, screen);
  MainWindow window(screen, loop);
  // Keys, pads and the mouse come from SDL only with a window: opening the
  // pads' subsystem costs start-up time a headless run has no use for.
  std::optional<device::SdlInputSource> input;
  if (!options.headless) {
    std::string error;
    if (!window.Open(options.fullScreen, &error)) {
      std::fprintf(stderr, "vorda play: %s (use --headless to play without a window)\n", error.c_str());
      return 1;
    }
    input.emplace();
    device::SetCurrentInputSource(&*input);
  }
  if (!StartKernel(startup, screen, loop)) return 1;

  if (options.headless)
    PlayHeadless(loop, options.frames, options.soundRecording.empty() ? nullptr : &recorder);
  else
    PlayInWindow(window, screen, loop, clock, options.frames);

  std::fflush(stdout);
  if (options.statistics) PrintStatistics();
  if (!options.screenshot.empty()) {
    std::string error;
    if (!screen.SaveScreenshot(options.screenshot, &error)) {
      std::fprintf(stderr, "vorda play: the screenshot was not saved: %s\n", error.c_str());
      return 1;
    }
  }
  if (!options.windowShot.empty() && !options.headless) {
    std::string error;
    if (!window.SaveWindowShot(options.windowShot, &error)) {
      std::fprintf(stderr, "vorda play: the window shot was not saved: %s\n", error.c_str());
      return 1;
    }
  }
  if (!options.soundRecording.empty()) {
    std::string error;
    if (!WriteWavFile(options.soundRecording, recorder.Samples(), &error)) {
      std::fprintf(stderr, "vorda play: the sound was not saved: %s\n", error.c_str());
      return 1;
    }
  }
  device::SetCurrentInputSource(nullptr);
  // Closing: the sound stops and the MIDI player is told to quit.
  StopMidiPlayer();
  FreeSoundComponent();
  if (PageRun().loadFailed) return 1;
  return RunTimeErrorCount() > 0 ? 2 : 0;
}

}  // namespace vorda::app
