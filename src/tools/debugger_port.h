// The one place where a debugger or a profiler meets the engine. The layers
// below leave seams for it: the interpreter stops when a step budget runs
// out, the frame loop can be held and shows a caption and whether its last
// frame was preempted, the project names its files, a checking collection tells of wrong counts.
// The port connects those seams to one `Debugger` while one is attached and
// leaves them unset otherwise, so a run without a debugger pays nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorda {
class FrameLoop;
}  // namespace vorda

namespace vorda::tools {

// What a debugger hears from the engine.
class Debugger {
 public:
  virtual ~Debugger() = default;
  // The steps LimitSteps gave ran out inside a script (the script waits in
  // this call: holding here is stepping).
  virtual void StepBudgetSpent() = 0;
  // A project opened: its files, the first entry naming the list.
  virtual void ProjectFiles(const std::vector<std::string>& files) = 0;
  // A checking collection found an object whose count is wrong.
  virtual void CollectorCheck(const std::string& line) = 0;
};

class DebuggerPort {
 public:
  // The port of the active kernel's frame loop.
  explicit DebuggerPort(FrameLoop& loop);
  ~DebuggerPort();  // detaches
  DebuggerPort(const DebuggerPort&) = delete;
  DebuggerPort& operator=(const DebuggerPort&) = delete;

  void Attach(Debugger& debugger);
  // Unsets every seam and lets the scripts run without a step limit.
  void Detach();
  bool Attached() const { return debugger_ != nullptr; }

  // While held, the frame loop runs no script (it keeps drawing and ticking
  // the sound).
  void Hold(bool held);
  bool Held() const;
  // The scripts may run this many more instructions before StepBudgetSpent;
  // 0 or less lifts the limit.
  void LimitSteps(int32_t steps);

  // What the frame loop shows the debugger: the caption after its last
  // running call, and "Preempted" or "not Preempted".
  const std::string& Caption() const;
  const std::string& PreemptedLabel() const;

 private:
  FrameLoop& loop_;
  Debugger* debugger_ = nullptr;
};

}  // namespace vorda::tools
