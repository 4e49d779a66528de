/*
 * Connects one Debugger to the engine's seams. Attach first detaches any earlier debugger, then
 * routes the step-budget stop, the collector's checks and the project's file list to the new one.
 * Detach unsets each seam, lifts the step limit and releases the hold. Hold and the caption
 * getters read and write the frame loop directly.
 */
#include "tools/debugger_port.h"

#include "kernel/frame_loop.h"
#include "resources/project_manager.h"
#include "runtime/collector.h"
#include "runtime/interpreter.h"
#include "runtime/process.h"

namespace vorda::tools {

DebuggerPort::DebuggerPort(FrameLoop& loop) : loop_(loop) {}

DebuggerPort::~DebuggerPort() { Detach(); }

void DebuggerPort::Attach(Debugger& debugger) {
  Detach();
  debugger_ = &debugger;
  // The lambdas capture the debugger by reference, so it must stay alive until Detach.
  SetDebuggerStop([&debugger] { debugger.StepBudgetSpent(); });
  SetCheckReporter([&debugger](const std::string& line) { debugger.CollectorCheck(line); });
  TPrjManager::Instance().SetFilesListener(
      [&debugger](const std::vector<std::string>& files) { debugger.ProjectFiles(files); });
}

void DebuggerPort::Detach() {
  if (!debugger_) return;
  debugger_ = nullptr;
  SetDebuggerStop(nullptr);
  SetCheckReporter(nullptr);
  TPrjManager::Instance().SetFilesListener(nullptr);
  LimitSteps(0);
  Hold(false);
}

void DebuggerPort::Hold(bool held) { loop_.debugStopped = held; }
bool DebuggerPort::Held() const { return loop_.debugStopped; }

void DebuggerPort::LimitSteps(int32_t steps) {
  // A value outside 1 to kDefaultSliceSteps - 1 gives the default cap, so 0 and -5 both lift the
  // limit.
  StepCap() = steps > 0 && steps < kDefaultSliceSteps ? steps : kDefaultSliceSteps;
}

const std::string& DebuggerPort::Caption() const { return loop_.Caption(); }
const std::string& DebuggerPort::PreemptedLabel() const { return loop_.PreemptedLabel(); }

}  // namespace vorda::tools
