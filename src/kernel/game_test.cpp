/*
 * Runs a script test beside the game. Run compiles the test class into a "tests" list of its own
 * and starts a process on an instance of it. It then alternates slices of that process with the
 * frame loop's idle calls, one idle call per frame the test asked for. The "GameTest" natives
 * reach the run through the active kernel's gameTest pointer, which Run sets at its start and
 * clears before it returns, so outside a run they do nothing. Failures collect in order, and each
 * one is also passed to the callback.
 */
#include "kernel/game_test.h"

#include <algorithm>

#include "kernel/frame_loop.h"
#include "kernel/kernel.h"
#include "kernel/scripted_input.h"
#include "kernel/system_natives.h"
#include "platform/ascii_case.h"
#include "resources/project_manager.h"
#include "resources/resource_list.h"
#include "runtime/classes/class_record.h"
#include "runtime/collector.h"
#include "runtime/symbols.h"
#include "runtime/interpreter.h"
#include "runtime/native_interface.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "runtime/runtime_error.h"
#include "screen/main_screen.h"
#include "tools/report/source_position.h"
#include "tools/report/trace_list.h"

namespace vorda {
namespace {

// The test's process has room for ordinary recursion, as a console
// program's has.
constexpr int32_t kTestStackSize = 256 * 1024;
// Slices of the test that let no frame pass before it counts as endless
// (each slice is up to 123456 instructions).
constexpr int32_t kSlicesWithoutFrames = 200;

GameTestRun* ActiveRun() { return ActiveKernel().gameTest; }

// "file:line:column" of the test's own statement that is running: the
// innermost one outside the GameTest class (whose methods make the checks).
std::string PlaceIn(const TProcess* process) {
  if (!process) return "?";
  tools::TTraceList trace = process->Trace();
  for (size_t i = 0; i < trace.Count(); ++i) {
    const std::string& path = trace.EntryAt(i).path;
    // Compares the last 14 characters, the length of "GameTest.vorda", ignoring ASCII case. When
    // every entry is a library one, the trace's last entry is described rather than none.
    bool library = path.size() >= 14 && platform::EqualIgnoringAsciiCase(path.substr(path.size() - 14), "GameTest.vorda");
    if (!library || i + 1 == trace.Count()) return tools::DescribePlace(path, trace.EntryAt(i).position);
  }
  return "?";
}

void Frames(TValue* p, int32_t argc, int32_t) {
  // The test waits (the library suspends it) while the runner runs them.
  if (GameTestRun* run = ActiveRun(); run && argc >= 1) run->AskFrames(std::max(0, AsInt(Arg(p, 1))));
}

void Key(TValue* p, int32_t argc, int32_t) {
  // The key code is masked to 0..255, so for example 257 holds key 1.
  if (GameTestRun* run = ActiveRun(); run && argc >= 2) run->SetKey(AsInt(Arg(p, 1)) & 255, IsTrue(Arg(p, 2)));
}

void Mouse(TValue* p, int32_t argc, int32_t) {
  if (GameTestRun* run = ActiveRun(); run && argc >= 4)
    run->Mouse(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)), AsInt(Arg(p, 3)), IsTrue(Arg(p, 4)));
}

void Expect(TValue* p, int32_t argc, int32_t) {
  GameTestRun* run = ActiveRun();
  if (!run || argc < 1) return;
  // Without a second argument the failure reads "a check failed"; the place comes from the running
  // process's trace, not from the arguments.
  std::string text = argc >= 2 ? ToText(Arg(p, 2)) : "a check failed";
  run->Check(IsTrue(Arg(p, 1)), text, PlaceIn(CurrentProcess()));
}

void ScreenHash(TValue* p, int32_t, int32_t) {
  if (MainScreen* screen = CurrentMainScreen()) SetInt(*p, static_cast<int32_t>(screen->FrameHash()));
}

void Page(TValue* p, int32_t, int32_t) { SetText(p, TPrjManager::Instance().CurrentPageName()); }

void Printed(TValue* p, int32_t argc, int32_t) {
  GameTestRun* run = ActiveRun();
  // Answers 1 when any kept line contains the text anywhere in it, not only when a line equals it.
  SetInt(*p, run && argc >= 1 && run->Printed(ToText(Arg(p, 1))) ? 1 : 0);
}

void LastPrinted(TValue* p, int32_t, int32_t) {
  GameTestRun* run = ActiveRun();
  SetText(p, run ? run->LastPrinted() : std::string());
}

constexpr NativeEntry kGameTest[] = {
    {"_n_frames", Frames}, {"_n_key", Key},   {"_n_mouse", Mouse}, {"_n_expect", Expect},
    {"_n_screenHash", ScreenHash}, {"_n_page", Page}, {"_n_printed", Printed}, {"_n_lastPrinted", LastPrinted},
};

}  // namespace

const NativeGroup& GameTestNatives() {
  static const NativeGroup group{"GameTest", kGameTest};
  return group;
}

GameTestRun::GameTestRun(MainScreen& screen, FrameLoop& loop, int64_t maxFrames)
    : screen_(screen), loop_(loop), maxFrames_(maxFrames) {}

void GameTestRun::Fail(const std::string& what) {
  failures_.push_back(what);
  if (onFailure_) onFailure_(what);
}

void GameTestRun::Check(bool holds, const std::string& text, const std::string& place) {
  if (!holds) Fail(place + ": " + text);
}

void GameTestRun::HearPrinted(std::string_view line) {
  printed_.emplace_back(line);
  if (printed_.size() > kPrintedKept) printed_.pop_front();
}

bool GameTestRun::Printed(std::string_view text) const {
  return std::any_of(printed_.begin(), printed_.end(),
                     [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

void GameTestRun::Mouse(int32_t x, int32_t y, int32_t button, bool down) {
  // Any button other than 2 counts as the left one.
  bool left = button != 2;
  Point heard = PlaceMouse(*this, screen_, {x, y});
  // The held key is set before the screen hears the event, so MouseDown reads both buttons with
  // this press already included.
  SetKey(left ? 1 : 2, down);
  if (down)
    screen_.MouseDown(heard.x, heard.y, KeyDown(1), KeyDown(2));
  else
    screen_.MouseUp(left, !left);
}

void GameTestRun::Run(const std::string& testPath, const std::string& className,
                      const std::function<void(const std::string&)>& onFailure) {
  onFailure_ = onFailure;
  // Set first, so that natives called while the class initializes already reach this run.
  ActiveKernel().gameTest = this;
  // The test's class, in a list of its own beside the game's.
  auto* tests = new TResourceList();
  tests->name = "tests";
  RootResource()->Add(tests);
  auto* cls = new TRTTI(className);
  cls->sourcePath = testPath;
  tests->Add(cls);
  // An initialization error is recorded here, but whether the run goes on depends only on whether
  // the class compiled.
  try {
    tests->Initialize();
  } catch (const ERuntimeError& error) {
    Fail(error.what());
  }
  if (!cls->compiled) {
    Fail("the test does not compile (the error is above)");
    ActiveKernel().gameTest = nullptr;
    return;
  }
  // A test with local variables writes them in its function main().
  TValue test = TValue::Make(vtObject, RefOfObject(NewInstance(cls)));
  TProcess* process =
      TProcess::Create(test, {}, cls->FindNormalMethod(Intern("main")) ? "main" : "", kTestStackSize);
  // The test's process is no page's: what only its stack holds must live
  // through the game's collections.
  int roots = AddCollectorRoots([process] { process->MarkStack(); });
  int32_t slicesWithoutFrames = 0;
  bool gameFailed = false;
  while (!process->Halted && !ExitRequested()) {
    vorda::Run(process, kDefaultSliceSteps);
    // Each slice that leaves no frames asked counts; the 201st in a row fails the test, since the
    // check is greater than kSlicesWithoutFrames (200).
    if (framesAsked_ == 0) {
      if (!process->Halted && ++slicesWithoutFrames > kSlicesWithoutFrames) {
        std::string place = PlaceIn(process);
        Fail((place == "?" ? tools::NativePath(testPath) : place) +
             ": the test runs on without ever letting a frame pass");
        break;
      }
      continue;
    }
    slicesWithoutFrames = 0;
    // Asked frames are spent one idle call at a time. A rise in the run-time error count during a
    // call marks a game failure, which is reported only the first time.
    for (; framesAsked_ > 0 && !ExitRequested(); --framesAsked_) {
      uint64_t errors = RunTimeErrorCount();
      loop_.IdleCall();
      if (RunTimeErrorCount() > errors && !gameFailed) {
        gameFailed = true;
        // framesRun_ is not yet incremented here, so the first frame is reported as frame 1.
        Fail("the game had a run-time error at frame " + std::to_string(framesRun_ + 1) + " (it is above)");
      }
      // maxFrames_ caps the frames of the whole test, not of one request.
      if (++framesRun_ >= maxFrames_) break;
    }
    if (framesRun_ >= maxFrames_) {
      Fail("the test ran " + std::to_string(maxFrames_) + " frames without ending: does it wait for something that never comes?");
      break;
    }
  }
  if (process->ResultCode == 2) Fail("the test ended with a run-time error (it is above)");
  RemoveCollectorRoots(roots);
  TProcess::Free(process);
  ActiveKernel().gameTest = nullptr;
}

}  // namespace vorda
