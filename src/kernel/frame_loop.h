// The frame loop: the kernel has no thread of its own for the script world.
// Every idle call of the program's event loop decides how many fixed-length
// frames are due (at most a few; the rest of a lateness is forgiven), runs
// the page's root process once per frame with a step budget, lets only the
// last of those frames draw, ticks the sound, sleeps and draws. Between
// calls it carries out a page switch that scripts asked for.
//
// The clock decides what "due" means: on the virtual clock every idle call
// is exactly one frame later, so a headless run is deterministic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorda {

class Clock;
class GameWindow;

class FrameLoop {
 public:
  FrameLoop(Clock& clock, GameWindow& window);

  // One idle call. Answers true when the loop is idle (nothing to run: the
  // caller may wait for an event), false when it should be called again at
  // once.
  bool IdleCall();
  // The next frame is due one interval from now: the time that went before
  // (starting the kernel, opening the window) is not caught up.
  void ForgetLateness();

  // The auto-run switch: off until start-up has finished.
  bool autoRun = false;
  // Set while the debugger holds execution.
  bool debugStopped = false;
  // Project switches ("deactivation_pause", "disable_pause") and the sleep
  // after every running call ("sleep_time").
  bool pauseOnDeactivate = false;
  bool pauseDisabled = false;
  int32_t sleepTime = 0;
  // Set by an error that escaped a frame; cleared when a page starts running.
  bool soundSilenced = false;

  // Readable state.
  bool DrawFrame() const { return drawFrame_; }
  bool Paused() const { return paused_; }
  uint32_t FramesRun() const { return framesRun_; }
  uint32_t DrawCount() const { return drawCount_; }
  double LastFrameTime() const { return lastFrameTime_; }
  const std::string& FrameHistory() const { return frameHistory_; }
  // The debugger window's caption after the last running call.
  const std::string& Caption() const { return caption_; }
  // "Preempted" or "not Preempted", as the debugger shows it.
  const std::string& PreemptedLabel() const { return preemptedLabel_; }

  // What the sound component does every running call (nothing until the
  // sound layer sets it).
  std::function<void()> soundTick;
  // Whether the sound calibration window is open: then no script runs, and
  // each call only sleeps a little and ticks the sound.
  std::function<bool()> calibrating;
  // Whether a box that waits for the user is open (a message box shown over
  // the game): until it closes, every call takes the idle path, as a call
  // from inside a modal loop would.
  std::function<bool()> waitingForUser;

 private:
  void IdlePath();
  void RunningPath();
  void RunDueFrames();
  void RunFrames(int32_t due);
  void EscapedError(const std::string& message);

  Clock& clock_;
  GameWindow& window_;
  double lastFrameTime_;
  std::string frameHistory_ = "0000000000";
  int32_t historyPos_ = 1;
  bool inFrame_ = false;
  bool drawFrame_ = true;
  bool paused_ = false;
  uint32_t drawCount_ = 0;
  uint32_t framesRun_ = 0;
  int32_t extraSleep_ = 0;
  std::string caption_;
  std::string preemptedLabel_ = "not Preempted";
};

// The loop of the running program, or nullptr (set by start-up; natives
// and the page lifecycle reach it here).
FrameLoop* CurrentFrameLoop();
void SetCurrentFrameLoop(FrameLoop* loop);

}  // namespace vorda
