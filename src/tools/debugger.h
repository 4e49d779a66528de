// The debugger window's logic (`TFormDebug`), apart from its drawing: the
// auto-run switch of the frame loop, stepping through the step cap, the
// stop routine in which a stopped program waits for the user, the views of
// the current process (its code from the next instruction, its stack, the
// source around its line), every live process, the resource names, the
// collector's check, a class's or method's code with its link records,
// breakpoints on source lines, stepping over a line, and stopping where a
// run-time error happened.
//
// Watching (breakpoints, "run to", stepping over a line) runs the scripts
// one instruction at a time through the step cap and looks at each; with
// nothing to watch the cap stays at its default and the scripts run at full
// speed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/value.h"
#include "tools/code_places.h"
#include "tools/debugger_port.h"

namespace vorda {
class FrameLoop;
class TProcess;
}  // namespace vorda

namespace vorda::tools {

// What the stop routine needs from the window it waits in.
class DebugStopHost {
 public:
  virtual ~DebugStopHost() = default;
  // Shows the debugger and handles what the user does, once (waiting a
  // little for it); answers false once the program is to end (its window
  // was closed). No script may run in here except through the debugger's
  // buttons.
  virtual bool WaitWhileStopped() = 0;
};

// One line of the process view.
struct ProcessLine {
  Handle process = 0;
  std::string className;  // the class of the object the process runs for
  std::string state;      // "stopped here", "running", "waiting", "ended"
  std::string place;      // "file:line" of each frame, innermost first, joined by " < "
};

// A source shown around a line.
struct SourceView {
  std::string path;  // kernel path; empty: nothing to show
  int32_t line = 0;  // the line marked (from 1), 0: none
  std::vector<std::string> lines;  // the whole source, kernel text
};

class TFormDebug final : public Debugger {
 public:
  // The debugger of the active kernel's frame loop; attaches itself to the port.
  TFormDebug(DebuggerPort& port, FrameLoop& loop);
  ~TFormDebug() override;
  TFormDebug(const TFormDebug&) = delete;
  TFormDebug& operator=(const TFormDebug&) = delete;

  // Without a host (a headless run) the stop routine does not wait: the
  // program goes on at once.
  void SetStopHost(DebugStopHost* host) { host_ = host; }

  // ---- Debugger ----
  bool StepBudgetSpent() override;
  void ProjectFiles(const std::vector<std::string>& files) override;
  void CollectorCheck(const std::string& line) override;
  void RunTimeError(const std::string& message) override;

  // ---- the window ----
  bool visible = false;
  // Shows the window: the resource names are read again.
  void Show();
  bool AutoRun() const;
  void SetAutoRun(bool on);
  // Whether the stop routine waits.
  bool Stopped() const { return stopped_; }
  // "Stopping" (translated) while stopped, else the frame loop's statistics.
  std::string Caption() const;
  // "Preempted" or "not Preempted": how the frame loop's last frame ended.
  const std::string& PreemptedLabel() const { return port_.PreemptedLabel(); }
  // Why the program stopped last ("breakExec", "breakpoint", ...), for the window.
  const std::string& StopReason() const { return stopReason_; }

  // ---- buttons ----
  void Step();      // one instruction
  void StepLine();  // up to the next source line of this process, over calls
  void Run();
  void RunTo();     // up to the address in eBreak, in the code now shown
  void Stop();
  void PressGc();
  void DisplayCode();    // eClass / eFunc
  void DumpEvalCache();
  void MergeClasses();   // "mv usr.classes project.classes"
  void Resume();
  void ChooseListingLine(size_t index);
  void ChooseResource(size_t index);
  // Fills the lists from the current process (done on every stop).
  void Refresh();

  // ---- breakpoints on source lines ----
  void ToggleBreakpoint(const std::string& path, int32_t line);
  bool HasBreakpoint(const std::string& path, int32_t line) const;
  const std::map<std::string, std::set<int32_t>>& Breakpoints() const { return breakpoints_; }
  // A run-time error stops in the debugger (off at start).
  bool stopOnError = false;

  // The live processes, the current one first.
  std::vector<ProcessLine> Processes();
  // The source around the current line, or of a chosen resource.
  const SourceView& Source() const { return source_; }

  // The profiler's buttons; the window that shows the profiler sets them.
  std::function<void()> profilerStart;
  std::function<void()> profilerStop;
  // Told the source file of a resource chosen in the name list (the loading
  // window shows it as its caption).
  std::function<void(const std::string&)> resourceChosen;

  // ---- what the window shows (names as on the form) ----
  std::vector<std::string> listOpr;    // code listing and other dumps
  std::vector<std::string> listStack;  // the stack of the current process
  std::vector<std::string> listObj;    // the collector's check, link records
  std::vector<std::string> listFunc;   // "- Main -"
  std::vector<std::string> lFiles;     // dotted names of all resources
  std::string eClass, eFunc;
  std::string eBreak = "$0000ffff";
  std::string edit1;                   // the chosen listing line
  std::string errorMessage;            // the run-time error stopped at

 private:
  enum class Watch { None, Breakpoints, Address, Line };
  // Waits for the user; answers whether the slice keeps its budget.
  bool StopRoutine(const std::string& reason);
  // Whether the instruction about to run ends a watch.
  bool WatchEnds(TProcess& process);
  // Lets the scripts go on: watching when there is something to watch.
  void Continue();
  void ShowSourceAround(const CodePlace& place);

  DebuggerPort& port_;
  FrameLoop& loop_;
  DebugStopHost* host_ = nullptr;
  CodePlaces places_;
  std::map<std::string, std::set<int32_t>> breakpoints_;
  std::set<int32_t> breakpointLines_;  // every line with a breakpoint in some file: a quick first check
  Watch watch_ = Watch::None;
  const char* stepReason_ = "step";  // what a stop after one instruction was for: a step, or Stop
  bool stopped_ = false;
  std::string stopReason_;
  SourceView source_;
  // The instruction the last watch check saw: a breakpoint stops when its
  // line is entered, not on every instruction of the line.
  // Its frames are told apart by their frame pointers (each process has its
  // own stack); all are forgotten when a game frame begins.
  std::unordered_map<const TValue*, int32_t> lineOfFrame_;
  uint32_t watchedFrame_ = 0;
  // Run to: the code shown in the listing and the address in it.
  uint64_t runToCode_ = 0;
  int32_t runToOffset_ = -1;
  uint64_t listedCode_ = 0;
  // Step over a line: the process, its depth and its line.
  Handle lineProcess_ = 0;
  int32_t lineDepth_ = 0;
  CodePlace lineStart_;
};

}  // namespace vorda::tools
