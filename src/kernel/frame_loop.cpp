#include "kernel/frame_loop.h"

#include <exception>

#include "platform/clock.h"
#include "screen/game_window.h"
#include "kernel/collection.h"
#include "kernel/kernel.h"
#include "kernel/pages.h"
#include "kernel/system_natives.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/process.h"
#include "runtime/statistics.h"
#include "screen/screen_context.h"
#include "screen/sprite_targets.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// While the program is not the active one, each running call sleeps this long.
constexpr int32_t kInactiveSleepMs = 100;
constexpr int32_t kCalibrationSleepMs = 16;

}  // namespace

FrameLoop* CurrentFrameLoop() {
  Kernel* kernel = ActiveContext<Kernel>::Find();
  return kernel ? kernel->frameLoop : nullptr;
}
void SetCurrentFrameLoop(FrameLoop* loop) { ActiveKernel().frameLoop = loop; }

FrameLoop::FrameLoop(Clock& clock, GameWindow& window)
    : clock_(clock), window_(window), lastFrameTime_(clock.NowMs()) {}

bool FrameLoop::IdleCall() {
  clock_.OnIdleCall(FramePeriodMs());
  if (ExitRequested()) return true;  // the program is ending: nothing runs
  // What the dialogs scripts opened were answered since the last call.
  Screen().dialogs.TakeAnswers();
  if (calibrating && calibrating()) {
    clock_.Sleep(kCalibrationSleepMs);
    if (soundTick) soundTick();
    return false;
  }
  const PageRunState& page = PageRun();
  bool idle = !autoRun || debugStopped || page.root == nullptr || inFrame_ ||
              (pauseOnDeactivate && !window_.IsActive()) || (waitingForUser && waitingForUser());
  if (idle)
    IdlePath();
  else
    RunningPath();
  // A page that cannot be loaded (a design-mode switch passes the error on)
  // is reported like an error that escaped a frame; the program goes on.
  try {
    ServicePageRequest();
  } catch (const std::exception& error) {
    EscapedError(error.what());
  }
  preemptedLabel_ = Preempted() ? "Preempted" : "not Preempted";
  return idle;
}

void FrameLoop::ForgetLateness() { lastFrameTime_ = clock_.NowMs(); }

void FrameLoop::IdlePath() {
  // Nothing is caught up after a pause.
  lastFrameTime_ = clock_.NowMs();
  if (!PageRun().designMode && !paused_) {
    paused_ = true;
    EvaluateSource("extends Object; if($frameManager) $frameManager.doPause();");
    window_.DrawAll();
  }
}

void FrameLoop::RunningPath() {
  inFrame_ = true;
  try {
    if (!PageRun().designMode && paused_) {
      paused_ = false;
      EvaluateSource("extends Object; if($frameManager) $frameManager.doPauseEnd();");
      window_.DrawAll();
    }
    Preempted() = false;
    RunDueFrames();
    if (!window_.IsActive()) clock_.Sleep(kInactiveSleepMs);
    clock_.Sleep(sleepTime);
    if (drawFrame_ && !window_.DrawingSuspended()) {
      tools::ProfileSection drawing(tools::kProfileFrameDraw);
      ++drawCount_;
      window_.DrawAll();
    }
    if (extraSleep_ > 0) clock_.Sleep(extraSleep_);
    caption_ = std::to_string(extraSleep_) + ":" + frameHistory_ + StatisticsLine();
  } catch (const std::exception& error) {
    EscapedError(error.what());
  }
  inFrame_ = false;
}

// The frames due since the last call, and the sound tick.
void FrameLoop::RunDueFrames() {
  tools::ProfileSection work(tools::kProfileFrameWork);
  double now = clock_.NowMs();
  int32_t interval = FramePeriodMs();
  auto due = static_cast<int32_t>((now - lastFrameTime_) / interval);
  extraSleep_ = 0;
  frameHistory_[static_cast<size_t>(historyPos_ - 1)] = static_cast<char>('0' + due);
  if (++historyPos_ > static_cast<int32_t>(frameHistory_.size())) historyPos_ = 1;
  // The remainder carries over, so the frame rate does not drift.
  lastFrameTime_ += static_cast<double>(due) * interval;
  RunFrames(std::min(due, MaxFramesPerIteration()));
  if (!soundSilenced && soundTick) soundTick();
}

void FrameLoop::RunFrames(int32_t due) {
  drawFrame_ = false;
  Targets().drawFrame = false;
  for (int32_t left = due; left >= 1; --left) {
    bool last = left == 1;
    drawFrame_ = last;
    Targets().drawFrame = last;
    SetGlobal("$_doDraw", TValue::Int(last ? 1 : 0));
    if (last) window_.ClearDisplayList();
    if (TProcess* root = PageRun().root) {
      {
        tools::ProfileSection rootProcess(tools::kProfileRootProcess);
        Run(root, kDefaultSliceSteps);
      }
      CollectBetweenSlices(root);
    }
    // A script ended the program: the frame it ended in is not drawn.
    if (ExitRequested()) {
      drawFrame_ = Targets().drawFrame = false;
      break;
    }
    // A page switch ends the frames at once; when that happens before the
    // last frame, nothing is drawn.
    if (PageRequestPending()) {
      if (!last) drawFrame_ = Targets().drawFrame = false;
      break;
    }
    ++framesRun_;
  }
}

// An error that escaped a frame: the sound stays silent until a page starts
// running again, and the error is shown. Auto-run stays as it is; with a
// window the loading window shows again, naming the source file the error
// came from, and switches auto-run on two seconds later.
void FrameLoop::EscapedError(const std::string& message) {
  soundSilenced = true;
  tools::ReportError(tools::Translate("Runtim Error:") + message, nullptr, true);
  LoadingWindow& loading = Screen().loading;
  if (!loading.InUse()) return;
  TProcess* process = CurrentProcess();
  if (!process) process = PageRun().root;
  if (process) {
    tools::TTraceList trace = process->Trace();
    if (trace.Count() > 0 && !trace.EntryAt(0).path.empty()) loading.SetCaption(trace.EntryAt(0).path);
  }
  loading.Show(clock_.NowMs());
}

}  // namespace vorda
