// One game test (`vorda test`, docs/testing.md): a script class extending
// GameTest whose body runs beside the game in the same kernel. The test's
// process asks for frames, holds keys, clicks and checks; the runner lets
// the frame loop run the frames asked for between two slices of the test.
// The natives of "GameTest" reach the run through the kernel.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/input_source.h"
#include "runtime/natives/native_groups.h"

namespace vorda {

class FrameLoop;
class MainScreen;

class GameTestRun final : public device::HeldInput {
 public:
  GameTestRun(MainScreen& screen, FrameLoop& loop, int64_t maxFrames);

  // Compiles the test file (a kernel path) as a class and runs its body to
  // its end, with the frames it asks for; `onFailure` hears each failed
  // check (the screen is the failing frame's).
  void Run(const std::string& testPath, const std::string& className,
           const std::function<void(const std::string&)>& onFailure);

  // What went wrong ("file:line:column: text" for a check), in order.
  const std::vector<std::string>& Failures() const { return failures_; }
  int64_t FramesRun() const { return framesRun_; }

  // A line the game or the test printed.
  void HearPrinted(std::string_view line);
  // Whether a line printed so far holds `text`; the last line printed.
  bool Printed(std::string_view text) const;
  std::string LastPrinted() const { return printed_.empty() ? std::string() : printed_.back(); }

  // ---- what the natives do ----
  void AskFrames(int64_t frames) { framesAsked_ = frames; }
  void Mouse(int32_t x, int32_t y, int32_t button, bool down);
  void Check(bool holds, const std::string& text, const std::string& place);

 private:
  void Fail(const std::string& what);

  MainScreen& screen_;
  FrameLoop& loop_;
  int64_t maxFrames_;
  int64_t framesAsked_ = 0;
  int64_t framesRun_ = 0;
  std::vector<std::string> failures_;
  // The printed lines, the latest kPrintedKept of them.
  static constexpr size_t kPrintedKept = 100000;
  std::deque<std::string> printed_;
  std::function<void(const std::string&)> onFailure_;
};

// The natives of "GameTest"; they act on the active kernel's run and do
// nothing outside `vorda test`.
const NativeGroup& GameTestNatives();

}  // namespace vorda
