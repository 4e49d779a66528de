// "vorda play [PAGE.cmml | FOLDER]": starts the kernel as the program does
// and plays a game: the given page, or the folder's project and its main
// page (a folder of pages without a project file: its first page by name,
// and the project is made), or with no argument the user project in Usr/.
// The options are listed in commands.cpp and docs/commands.md.
//
// Headless, the game runs on the virtual clock, on which every call of the
// frame loop is one frame later, so the run is the same on every machine and
// as fast as the machine allows; otherwise it plays in a window, in real
// time. Kernel lines go to the log file; what scripts print goes to
// standard output, errors with their traces to standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/kernel_options.h"
#include "app/main_window.h"
#include "app/sound_recording.h"
#include "device/audio_output.h"
#include "device/display_presence.h"
#include "device/input_source.h"
#include "device/sdl_input_source.h"
#include "kernel/frame_loop.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "kernel/pages.h"
#include "kernel/input_recorder.h"
#include "kernel/recording_clocks.h"
#include "kernel/scripted_input.h"
#include "kernel/turns.h"
#include "screen/headless_display.h"
#include "runtime/natives/random_generator.h"
#include "screen/input_hooks.h"
#include "kernel/startup.h"
#include "platform/ascii_case.h"
#include "platform/clock.h"
#include "kernel/system_natives.h"
#include "platform/file_system.h"
#include "platform/kernel_path.h"
#include "platform/text_encoding.h"
#include "resources/file_replacement.h"
#include "runtime/interpreter.h"
#include "sound/audio_output_maker.h"
#include "sound/midi_player_launch.h"
#include "sound/offline_render.h"
#include "sound/sound_manager.h"
#include "screen/main_screen.h"
#include "screen/screen_context.h"
#include "tools/console_log.h"
#include "tools/debugger.h"
#include "tools/debugger_port.h"
#include "tools/message_box_queue.h"
#include "tools/player_log_sink.h"
#include "tools/profile_report.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

using platform::KernelPath;

struct PlayOptions {
  std::string target;  // a page file or a folder, or empty
  bool headless = false;
  bool design = false;
  bool fullScreen = false;
  std::optional<bool> scaleFit;  // --scale: fit (true) or 1:1 (false), else the project's
  std::string screenshot;      // saved when the run ends
  std::string windowShot;      // the whole window as shown, saved when the run ends
  bool statistics = false;     // --stats: the memory statistics at the end
  std::string soundRecording;  // headless: what the sound played, saved when the run ends
  std::string language;        // --lang: the messages' language for this run
  std::string profile;         // --profile: the profiler's table, written when the run ends
  std::string input;           // --input: the scripted input's file
  std::string record;          // --record: the recording written when the run ends
  std::string replay;          // --replay: a recording played back
  long frames = -1;            // -1: run until the program ends itself
};

// Answers the exit status of a wrong command line, or kExitOk.
int ReadPlayOptions(const Arguments& args, PlayOptions& options) {
  std::vector<std::string> operands = args.Operands();
  // "FULLSCREEN" first: how the program was started full screen of old.
  if (!operands.empty() && operands.front() == "FULLSCREEN") {
    options.fullScreen = true;
    operands.erase(operands.begin());
  }
  if (operands.size() > 1) return args.UsageError("one game at a time: '" + operands[0] + "' or '" + operands[1] + "'?");
  if (!operands.empty()) options.target = operands.front();
  options.headless = args.Has("--headless");
  options.design = args.Has("--design");
  options.fullScreen = options.fullScreen || args.Has("--fullscreen");
  if (args.Has("--scale")) {
    options.scaleFit = ParseScaleFit(args.Text("--scale"));
    if (!options.scaleFit) return args.UsageError("--scale takes fit or 1, not '" + args.Text("--scale") + "'");
  }
  options.screenshot = args.PathFromHere("--screenshot");
  options.windowShot = args.PathFromHere("--window-shot");
  options.soundRecording = args.PathFromHere("--record-sound");
  options.language = args.Text("--lang");
  options.profile = args.PathFromHere("--profile");
  options.input = args.PathFromHere("--input");
  options.record = args.PathFromHere("--record");
  options.replay = args.PathFromHere("--replay");
  if (args.Has("--input") && args.Has("--replay"))
    return args.UsageError("--replay plays a recording's input: it takes no --input");
  options.frames = static_cast<long>(args.WholeNumber("--frames", -1));
  if (args.Has("--record-sound") && !options.headless)
    return args.UsageError("--record-sound records a headless run: add --headless");
  if (args.Has("--window-shot") && options.headless)
    return args.UsageError("--window-shot saves the window, and --headless has none: use --screenshot");
  options.statistics = ApplyKernelOptions(args);
  return kExitOk;
}

// Where the game is: the page to open, or the project of a folder. A page or
// folder that is not there, or a folder that holds no game, is told and
// answers false. The name may use '/' or '\\' and any letter case.
bool ChooseGame(const PlayOptions& options, StartupOptions& startup) {
  if (options.target.empty()) return true;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string shown = KernelPath::Named(options.target).Shown();
  // Opened once here: the kernel keeps the names as they are on disk.
  const fs::path native = NamedFromHere(options.target).Native();
  const KernelPath target = KernelPath::FromNative(native.string());
  if (fs::is_directory(native, ec)) {
    if (auto project = platform::FindPathIgnoringCase((native / "default.vordaprj").string())) {
      startup.projectFile = KernelPath::FromNative(*project);
      return true;
    }
    // A folder of pages without a project file: its first page (by name)
    // opens, and its project is made as loading a page makes it.
    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(native, ec)) {
      std::string name = entry.path().filename().string();
      if (name.size() > 5 && platform::EqualIgnoringAsciiCase(name.substr(name.size() - 5), ".cmml"))
        pages.push_back(name);
    }
    std::sort(pages.begin(), pages.end());
    if (pages.empty()) {
      std::fprintf(stderr, "vorda play: '%s' holds no game: no default.vordaprj and no .cmml page.\n", shown.c_str());
      return false;
    }
    startup.pageArgument = target.Child(pages.front());
    return true;
  }
  if (!fs::is_regular_file(native, ec)) {
    std::fprintf(stderr, "vorda play: '%s'%s\n", shown.c_str(),
                 fs::exists(native, ec) ? " is not a page file." : " is not found.");
    return false;
  }
  startup.pageArgument = target;
  return true;
}

// On the virtual clock every idle call is one frame interval later: N calls
// are N frames (a late frame from the scripted input comes later still).
void PlayHeadless(FrameLoop& loop, long frames, SoundRecorder* recorder, Turns& turns) {
  for (long call = 0; (frames < 0 || call < frames) && !ExitRequested(); ++call) {
    turns.Before(call + 1);
    loop.IdleCall();
    if (recorder) recorder->Capture();
    if (!turns.After(call + 1)) break;
  }
}

// The window's own loop: events, the frame loop, the window's two timers,
// and a wait until the next frame is due rather than a busy loop.
// `kernelNow` is the time on the frame loop's clock as it is now (a
// recording's clock stands still through a turn).
void PlayInWindow(MainWindow& window, MainScreen& screen, FrameLoop& loop, Clock& clock, long frames, Turns& turns,
                  const std::function<double()>& kernelNow) {
  const double start = clock.NowMs();
  int64_t turnsTaken = 0;
  double lastSecond = start, lastFifth = start, lastUi = start, lastSound = start, lastLoading = start;
  uint32_t drawn = loop.DrawCount();
  loop.ForgetLateness();
  // A replay takes turn N as long after its first turn as the recording
  // took it (a turn without a recorded time, (N - 1) frame intervals).
  auto recordedTime = [&](int64_t turn) {
    std::optional<double> recorded = turns.Replaying() ? turns.scripted->TimeOf(turn) : std::nullopt;
    return recorded ? *recorded : static_cast<double>(turn - 1) * FramePeriodMs();
  };
  const double firstTurnTime = recordedTime(1);
  auto replayTurnDue = [&](int64_t turn) { return start + recordedTime(turn) - firstTurnTime; };
  while (!ExitRequested()) {
    if (turns.Replaying() ? frames >= 0 && turnsTaken >= frames
                          : frames >= 0 && (clock.NowMs() - start) / FramePeriodMs() >= frames)
      break;
    // A replay paces its turns by the real clock; otherwise the next frame is
    // due one interval after the frame loop's last.
    double untilNextFrame = turns.Replaying() ? replayTurnDue(turnsTaken + 1) - clock.NowMs()
                                              : loop.LastFrameTime() + FramePeriodMs() - kernelNow();
    if (!window.Pump(untilNextFrame > 1 ? static_cast<int32_t>(untilNextFrame) : 0)) break;
    // A replay takes each of its turns once, at its time; otherwise the frame
    // loop is called whenever the window has been served, and scripted
    // input's events for the game's next frame come before it.
    if (turns.Replaying()) {
      bool diverged = false;
      while ((frames < 0 || turnsTaken < frames) && replayTurnDue(turnsTaken + 1) <= clock.NowMs() && !diverged) {
        turns.Before(++turnsTaken);
        loop.IdleCall();
        diverged = !turns.After(turnsTaken);
      }
      if (diverged) break;
    } else {
      // A recording counts every call as a turn of its own.
      const int64_t nextFrame = static_cast<int64_t>(loop.FramesRun()) + 1;
      turns.Before(nextFrame);
      loop.IdleCall();
      turns.After(nextFrame);
    }
    double now = clock.NowMs();
    if (now - lastSecond >= 1000) {
      lastSecond = now;
      screen.SecondTick();
    }
    if (now - lastFifth >= 200) {
      lastFifth = now;
      screen.FifthSecondTick();
    }
    if (now - lastLoading >= LoadingWindow::kTimerIntervalMs) {
      lastLoading = now;
      Screen().loading.Step(now);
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

// Without a display a window would open unseen (SDL falls back to a driver
// that shows nothing): one line says so, in the run's language, with the
// headless command that plays the same game.
int RefuseWindowWithoutDisplay(const PlayOptions& options, const std::string& programFolder) {
  tools::SetKernelDirectory(programFolder);
  tools::SetLanguage(options.language);
  std::string command = "vorda play --headless --frames 300 --screenshot shot.png";
  if (!options.target.empty()) {
    const std::string game = TypedPathShown(options.target);
    command += " " + (game.find(' ') == std::string::npos ? game : "'" + game + "'");
  }
  const std::string line =
      "vorda: " + platform::SjisToUtf8(tools::Translate("no display is available; play without a window with")) +
      " " + command + "\n";
  std::fputs(line.c_str(), stderr);
  return kExitFailed;
}

}  // namespace

int RunPlay(const Arguments& args) {
  PlayOptions options;
  if (int status = ReadPlayOptions(args, options); status != kExitOk) return status;
  StartupOptions startup;
  startup.design = options.design;
  if (!ChooseGame(options, startup)) return kExitFailed;
  std::optional<std::string> kernelFolder = FindKernelFolder(args);
  if (!kernelFolder) return kExitFailed;
  startup.programFolder = *kernelFolder;
  if (!options.language.empty() && !HasMessageTable(startup.programFolder, options.language)) {
    std::fprintf(stderr, "vorda play: --lang: there is no message table for the language '%s' in %s/kernel.\n",
                 options.language.c_str(), startup.programFolder.c_str());
    return kExitUsage;
  }
  startup.language = options.language;
  if (!options.headless && !device::DisplayAvailable()) return RefuseWindowWithoutDisplay(options, startup.programFolder);
  std::optional<ScriptedInput> scripted;
  if (!options.input.empty() || !options.replay.empty()) {
    std::string error;
    // Read before the kernel starts: a line that cannot be read is told with its place.
    const std::string& file = options.replay.empty() ? options.input : options.replay;
    scripted = ReadScriptedInput(file, KernelPath::FromNative(file).Shown(), &error);
    if (!scripted) {
      std::fprintf(stderr, "vorda play: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  // A replay ends with the recording's last turn unless --frames says otherwise.
  if (!options.replay.empty() && options.frames < 0) options.frames = static_cast<long>(scripted->LastFrame());
  tools::SetEchoToConsole(false);

  VirtualClock virtualClock;
  RealClock realClock;
  Clock& deviceClock = options.headless ? static_cast<Clock&>(virtualClock) : realClock;
  // A recording reads the time once a turn (and writes it); a replay takes
  // each turn's time from the recording.
  std::optional<InputRecorder> inputRecorder;
  TurnClock turnClock(deviceClock, [&inputRecorder](double ms) {
    if (inputRecorder) inputRecorder->BeginTurn(ms, CurrentMainScreen() ? CurrentMainScreen()->IsActive() : true);
  });
  ReplayClock replayClock;
  Clock& clock = !options.replay.empty() ? static_cast<Clock&>(replayClock)
                 : !options.record.empty() ? static_cast<Clock&>(turnClock)
                                           : deviceClock;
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
  tools::ConsoleLog console;
  tools::MessageBoxQueue boxes;
  MainWindow window(screen, loop, console, boxes);
  // The debugger is there from the start, hidden: a script's "breakExec"
  // stops in it, and Ctrl+F10 shows it. Headless it has nowhere to wait,
  // and a stop goes on at once.
  tools::DebuggerPort debuggerPort(loop);
  tools::TFormDebug debugger(debuggerPort, loop);
  // A resource chosen in the debugger's name list names its file on the
  // loading window.
  debugger.resourceChosen = [](const std::string& sourcePath) {
    Screen().loading.SetCaption(platform::KernelPath::FromKernel(sourcePath).Shown());
  };
  // With a window, what is printed and reported also reaches the console
  // and the message boxes; headless it goes to the standard streams only.
  struct SinkScope {
    bool set = false;
    ~SinkScope() {
      if (set) tools::ResetLogSink();
    }
  } sinkScope;
  // Keys, pads and the mouse come from SDL only with a window: opening the
  // pads' subsystem costs start-up time a headless run has no use for.
  std::optional<device::SdlInputSource> input;
  // Headless, full screen is a display that shows nothing but has a size.
  HeadlessDisplay headlessDisplay;
  if (options.headless && options.fullScreen) {
    screen.SetPresenter(&headlessDisplay);
    screen.SetFullScreen(true);
  }
  if (!options.headless) {
    std::string error;
    if (!window.Open(options.fullScreen, &error)) {
      std::fprintf(stderr, "vorda play: %s (use --headless to play without a window)\n", error.c_str());
      return kExitFailed;
    }
    window.SetDebugger(debugger);
    // Without its picture the loading window is left out: the game starts at
    // once, as a run with scripted input, a recording or a replay does (their
    // turns are the game's own, counted from its first frame).
    if (options.input.empty() && options.record.empty() && options.replay.empty() &&
        !window.UseLoadingWindow(startup.programFolder, &error))
      std::fprintf(stderr, "vorda play: no loading window: %s\n", error.c_str());
    if (!scripted) {
      input.emplace();
      device::SetCurrentInputSource(&*input);
    } else {
      window.IgnoreDeviceMouse();
    }
    tools::SetLogSink(tools::PlayerLogSink(console, boxes));
    sinkScope.set = true;
  }
  // Scripted input takes the place of the devices: keys and pads, the
  // dialogs' answers, the window's focus (the mouse reaches the screen as
  // the frames come).
  if (scripted) scripted->StandInForDevices();
  // A recording stands between whatever gives the input and the game.
  if (!options.record.empty()) {
    inputRecorder.emplace(device::CurrentInputSource(), Screen().dialogs.AnswerSource());
    device::SetCurrentInputSource(&*inputRecorder);
    Screen().dialogs.SetAnswerSource(&*inputRecorder);
    CurrentInputHooks().mouseHeard = [&inputRecorder](char kind, int32_t x, int32_t y, bool left, bool right) {
      inputRecorder->MouseHeard(kind, x, y, left, right);
    };
  }
  if (!StartKernel(startup, screen, loop)) return kExitFailed;
  // Headless no browser starts: a ranking's address is printed instead.
  if (options.headless) ActiveKernel().ranking.SetOpener(device::MakeLoggingUrlOpener());
  if (options.scaleFit) screen.SetFullScreenScaleFit(*options.scaleFit);
  // The random numbers start where the recording's did.
  if (inputRecorder) inputRecorder->Start(Random().State());
  if (scripted && !options.replay.empty()) scripted->RestoreSeed();
  Turns turns{screen};
  turns.scripted = scripted ? &*scripted : nullptr;
  turns.virtualClock = options.headless ? &virtualClock : nullptr;
  turns.replayClock = options.replay.empty() ? nullptr : &replayClock;
  turns.recorder = inputRecorder ? &*inputRecorder : nullptr;

  // The profile measures the game, not the start-up before it.
  tools::TTimeAnalyzer* analyzer = tools::ActiveTimeAnalyzer();
  if (!options.profile.empty()) analyzer->Reset();
  if (options.headless)
    PlayHeadless(loop, options.frames, options.soundRecording.empty() ? nullptr : &recorder, turns);
  else
    PlayInWindow(window, screen, loop, realClock, options.frames, turns, [&] {
      return options.record.empty() || !options.replay.empty() ? CurrentClock().NowMs() : turnClock.LiveMs();
    });

  std::fflush(stdout);
  if (options.statistics) PrintStatistics();
  if (!options.profile.empty()) {
    analyzer->Stop();
    std::string error;
    if (!ReplaceNativeFileContent(options.profile, tools::ProfileText(*analyzer), &error)) {
      std::fprintf(stderr, "vorda play: the profile was not saved: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!screen.SaveScreenshot(options.screenshot, &error)) {
      std::fprintf(stderr, "vorda play: the screenshot was not saved: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  if (!options.windowShot.empty()) {
    std::string error;
    if (!window.SaveWindowShot(options.windowShot, &error)) {
      std::fprintf(stderr, "vorda play: the window shot was not saved: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  if (!options.soundRecording.empty()) {
    std::string error;
    if (!WriteWavFile(options.soundRecording, recorder.Samples(), &error)) {
      std::fprintf(stderr, "vorda play: the sound was not saved: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  if (inputRecorder) {
    inputRecorder->Finish();
    std::string error;
    if (!ReplaceNativeFileContent(options.record, inputRecorder->Text(), &error)) {
      std::fprintf(stderr, "vorda play: the recording was not saved: %s\n", error.c_str());
      return kExitFailed;
    }
  }
  CurrentInputHooks().mouseHeard = nullptr;
  device::SetCurrentInputSource(nullptr);
  if (!turns.divergence.empty()) {
    std::fprintf(stderr, "vorda play: %s\n", turns.divergence.c_str());
    StopMidiPlayer();
    FreeSoundComponent();
    return kExitFailed;
  }
  // Closing: the sound stops and the MIDI player is told to quit.
  StopMidiPlayer();
  FreeSoundComponent();
  if (std::optional<int> status = ExitRequested()) return *status;
  if (PageRun().loadFailed) return kExitFailed;
  return RunTimeErrorCount() > 0 ? kExitRunTimeError : kExitOk;
}

}  // namespace vorda::app
