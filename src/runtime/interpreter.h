// The interpreter: runs a script process for one slice of at most a given
// number of instructions (steps), and the process-wide state around slices:
// the current process, the debugger's step cap, the preemption flag and the
// last non-fatal report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorda {

class TProcess;

// Runs one slice of the process: at most `steps` instructions (123456 when
// steps <= 0). A run-time error is reported with the process's trace and
// ends the process; it never leaves this function.
void Run(TProcess* process, int32_t steps);
// The program ends: the running process (and every process that ran it)
// stops at once, and no process runs again in this kernel.
void HaltAllProcesses();
// Whether HaltAllProcesses was called: a loop that runs a process to its end
// stops waiting for it.
bool AllProcessesHalted();

// The process whose slice is running, or nullptr.
TProcess* CurrentProcess();
// Whether that process was killed meanwhile: an operation that ran script
// code of its own (a destructor inside NewString or NewInstance) must not
// write into the slots of a process that code killed.
bool CurrentProcessReleased();

// The debugger's step cap (123456 when the debugger is not stepping).
int32_t& StepCap();
// Set when a slice ended because its budget ran out.
bool& Preempted();

// Saves the step cap and restores it at the end of the scope: nested runs
// (a destructor started by an instance creation) must not use it up.
class StepCapGuard {
 public:
  StepCapGuard() : saved_(StepCap()) {}
  ~StepCapGuard() { StepCap() = saved_; }
  StepCapGuard(const StepCapGuard&) = delete;
  StepCapGuard& operator=(const StepCapGuard&) = delete;

 private:
  int32_t saved_;
};

// How many processes a run-time error has ended since the program started.
uint64_t RunTimeErrorCount();

// A non-fatal report: made with the current process's trace unless it
// repeats the last reported message. Execution goes on.
void ReportNonFatal(const std::string& message);
// Forgets the last reported message (a page load does this).
void ClearLastReportedMessage();

// Called when the step cap runs out; returns when execution may go on. The
// debugger installs its stop routine; without one the cap is reset. The
// routine answers true when the slice keeps its own budget (it only looked
// at the instruction: a breakpoint's check) and false when the slice is cut
// to the new cap (a step).
void SetDebuggerStop(std::function<bool()> stop);
// Called with its message before a run-time error ends the running
// process, which still holds the failing frame; nullptr: not called.
void SetErrorStop(std::function<void(const std::string&)> stop);

}  // namespace vorda
