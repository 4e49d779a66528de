/*
 * Implements the debugger window's logic on top of the port's seams. The constructor attaches
 * itself, so the interpreter calls StepBudgetSpent each time the step cap runs out. Buttons choose
 * a watch (breakpoints, an address, a source line) and set the cap. A watch keeps the cap at one
 * instruction so WatchEnds can look at each one. When the watch ends, or on a break request or a
 * step, StopRoutine holds the frame loop and waits in the host until a button gives the cap a
 * positive budget again. Refresh fills the listing, stack and source views on each stop. places_
 * maps program counters to source lines and is forgotten when a project opens.
 */
#include "tools/debugger.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <utility>

#include "kernel/collection.h"
#include "kernel/frame_loop.h"
#include "platform/kernel_path.h"
#include "resources/project_manager.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/bytecode/compiled_info.h"
#include "runtime/bytecode/listing.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/function.h"
#include "runtime/interpreter.h"
#include "runtime/native_object.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "runtime/runtime_context.h"
#include "runtime/symbols.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"

namespace vorda::tools {
namespace {

// Watching checks every instruction: the step cap that gives one.
constexpr int32_t kOneInstruction = 1;
// Frames whose last line is remembered, at most (forgotten each game frame).
constexpr size_t kRememberedFrames = 4096;

// "$" and hexadecimal digits, or a decimal number; -1 when neither.
int32_t ReadAddress(const std::string& text) {
  if (text.empty()) return -1;
  char* end = nullptr;
  // strtol stops at the first non-digit: "$0000ffff" is read in base 16 after the "$" and gives
  // 65535, while "12x" leaves end on 'x' and gives -1.
  long value = text[0] == '$' ? std::strtol(text.c_str() + 1, &end, 16) : std::strtol(text.c_str(), &end, 10);
  // The whole text must be consumed and the value must not be negative.
  return end && *end == '\0' && value >= 0 ? static_cast<int32_t>(value) : -1;
}

// Falls back to the value's text when it is not an object or its object has no class record.
std::string ClassNameOf(const TValue& value) {
  if (TfObject* object = ObjectOf(value))
    if (TRTTI* cls = object->Class()) return cls->Name();
  return ToText(value);
}

std::string FileAndLine(const CodePlace& place) {
  if (!place.Known()) return {};
  std::string shown = platform::KernelPath::FromKernel(*place.path).Shown();
  return std::filesystem::path(shown).filename().string() + ":" + std::to_string(place.line);
}

}  // namespace

// Attaching routes the step-budget stop, the collector's check lines and the project's file list
// to this object. The destructor undoes it through Detach.
TFormDebug::TFormDebug(DebuggerPort& port, FrameLoop& loop) : port_(port), loop_(loop) {
  listFunc = {"- Main -"};
  port_.Attach(*this);
}

TFormDebug::~TFormDebug() { port_.Detach(); }

// ---- what the engine tells ----

bool TFormDebug::StepBudgetSpent() {
  RuntimeContext& runtime = Runtime();
  // The break request is read and cleared in one step, so each request stops once.
  bool breakExec = std::exchange(runtime.breakRequested, false);
  if (stopped_) {
    // A script the stop routine's buttons ran: it does not stop again.
    StepCap() = kDefaultSliceSteps;
    return true;
  }
  TProcess* process = CurrentProcess();
  // While a watch is active and no break was requested, an instruction that does not end the watch
  // re-arms a one-instruction cap and lets the script go on.
  if (watch_ != Watch::None && !breakExec) {
    // Without a current process the watch cannot be judged, so it keeps stepping one instruction
    // at a time.
    if (!process || !WatchEnds(*process)) {
      StepCap() = kOneInstruction;
      return true;
    }
  }
  // A break request wins over the watch kind. With no watch, the reason set by Step or Stop is
  // used.
  const char* reason = breakExec                      ? "breakExec"
                       : watch_ == Watch::Breakpoints ? "breakpoint"
                       : watch_ == Watch::Address     ? "run to"
                       : watch_ == Watch::Line        ? "line stepped"
                                                      : stepReason_;
  // A cleared error makes Refresh take the program counter as the next instruction to run.
  errorMessage.clear();
  return StopRoutine(reason);
}

// Does nothing unless stopOnError is set. It also does nothing while already stopped, so an error
// in a script run by a button does not start a second stop.
void TFormDebug::RunTimeError(const std::string& message) {
  if (!stopOnError || stopped_) return;
  errorMessage = message;
  StepCapGuard keepTheCap;
  StopRoutine("run-time error");
}

void TFormDebug::ProjectFiles(const std::vector<std::string>& files) {
  lFiles = files;
  places_.Forget();  // a project opened: its files may have changed
}

// Each report line is appended. PressGc's callback empties the list.
void TFormDebug::CollectorCheck(const std::string& line) { listObj.push_back(line); }

// ---- the stop routine ----

bool TFormDebug::StopRoutine(const std::string& reason) {
  stopped_ = true;
  stopReason_ = reason;
  // Holding the frame loop keeps it from running scripts while the user looks.
  port_.Hold(true);
  visible = true;
  Refresh();
  // A cap of 0 is what the loop waits on: a button that sets a positive cap (Step, Run, RunTo,
  // Stop, StepLine) ends the wait.
  StepCap() = 0;
  while (StepCap() <= 0) {
    if (!host_) {
      // Nobody to wait for (a headless run): the program goes on.
      StepCap() = kDefaultSliceSteps;
      watch_ = Watch::None;
      break;
    }
    // Each call handles the user's input once. The loop repeats until a button gives a budget or
    // the host answers that the window was closed.
    if (!host_->WaitWhileStopped()) {
      // The window was closed: the program ends at once.
      HaltAllProcesses();
      StepCap() = kDefaultSliceSteps;
      watch_ = Watch::None;
      break;
    }
  }
  // The stop state and the hold are lifted before returning, so the interrupted script resumes.
  stopped_ = false;
  port_.Hold(false);
  // Watching again: the slice goes on with its own budget.
  return watch_ != Watch::None;
}

bool TFormDebug::WatchEnds(TProcess& process) {
  switch (watch_) {
    case Watch::None:
      return true;
    case Watch::Address: {
      // The code is matched by its serial, as taken when the listing was made, and then by PC's
      // byte offset from the code start. For example, 0x10 matches when PC is 16 bytes past
      // Code().
      const TCompiledInfo* code = process.CodeOf(process.FP);
      if (!code || code->Serial() != runToCode_) return false;
      return reinterpret_cast<const char*>(process.PC) - reinterpret_cast<const char*>(code->Code()) == runToOffset_;
    }
    case Watch::Line: {
      // Another process running does not end a line step unless the stepped process has halted or
      // its handle no longer resolves.
      if (process.GetHandle() != lineProcess_) {
        // The process stepped over has ended meanwhile: stop anywhere.
        TProcess* target = ResolveHandleAs<TProcess>(lineProcess_);
        return !target || target->Halted;
      }
      int32_t depth = process.FrameDepth();
      if (depth > lineDepth_) return false;  // inside a call made from the line
      if (depth < lineDepth_) return true;   // the method returned
      CodePlace place = places_.PlaceOf(process, PcMeaning::NextToRun);
      // At the same depth, the step ends as soon as the next instruction belongs to another line
      // or another file.
      return place.line != lineStart_.line || place.path != lineStart_.path;
    }
    case Watch::Breakpoints: {
      // A new game frame: every line is entered afresh.
      if (loop_.FramesRun() != watchedFrame_ || lineOfFrame_.size() > kRememberedFrames) {
        lineOfFrame_.clear();
        watchedFrame_ = loop_.FramesRun();
      }
      CodePlace place = places_.PlaceOf(process, PcMeaning::NextToRun);
      if (!place.Known()) return false;
      // operator[] inserts 0 for a frame not seen yet, so its first nonzero line counts as
      // entered.
      int32_t& seen = lineOfFrame_[process.FP];
      bool entered = seen != place.line;
      seen = place.line;
      return entered && breakpointLines_.count(place.line) && HasBreakpoint(*place.path, place.line);
    }
  }
  return true;
}

void TFormDebug::Continue() {
  // With breakpoints set, scripts go one instruction at a time so WatchEnds can look at each.
  // Otherwise the default slice runs at full speed.
  if (!breakpoints_.empty()) {
    watch_ = Watch::Breakpoints;
    // The line stopped on is not entered again by going on.
    lineOfFrame_.clear();
    watchedFrame_ = loop_.FramesRun();
    if (TProcess* process = CurrentProcess()) {
      CodePlace place = places_.PlaceOf(*process, PcMeaning::NextToRun);
      if (place.Known()) lineOfFrame_[process->FP] = place.line;
    }
    StepCap() = kOneInstruction;
  } else {
    watch_ = Watch::None;
    StepCap() = kDefaultSliceSteps;
  }
}

// ---- the window ----

void TFormDebug::Show() {
  // lFiles is cleared even when there is no root resource, which leaves the name list empty.
  visible = true;
  lFiles.clear();
  if (TResource* root = RootResource()) root->ListNames(lFiles, "");
}

bool TFormDebug::AutoRun() const { return loop_.autoRun; }
void TFormDebug::SetAutoRun(bool on) { loop_.autoRun = on; }

std::string TFormDebug::Caption() const { return stopped_ ? Translate("Stopping") : port_.Caption(); }

void TFormDebug::Refresh() {
  listFunc = {"- Main -"};
  listOpr.clear();
  listStack.clear();
  TProcess* process = CurrentProcess();
  // A missing, released or frameless process gets no listing; the lists stay cleared and listFunc
  // keeps only its placeholder.
  if (!process || process->Released || !process->FP) return;
  // The listing is made only when PC lies inside the frame's code.
  if (TCompiledInfo* code = process->CodeOf(process->FP); code && code->ContainsAddress(process->PC)) {
    // The code is read as 32-bit words, its size in bytes divided by 4.
    CodeListing listing = ListCode(std::span<const uint32_t>(code->Code(), code->SizeInBytes() / 4));
    auto from = reinterpret_cast<const char*>(process->PC) - reinterpret_cast<const char*>(code->Code());
    for (std::string& line : listing.lines)
      if (std::strtol(line.substr(0, 8).c_str(), nullptr, 16) >= from) listOpr.push_back(std::move(line));
    if (!listing.error.empty()) listOpr.push_back(listing.error);
    // Remembering the serial lets RunTo aim at an address in this listing.
    listedCode_ = code->Serial();
  }
  process->DumpStack(listStack);
  // The stack depth is shown as the byte distance from the stack base to SP.
  listStack.push_back("proc.sp =" + std::to_string(reinterpret_cast<const char*>(process->SP) -
                                                   reinterpret_cast<const char*>(process->Stack)));
  // After an error the program counter has passed the failing instruction.
  ShowSourceAround(places_.PlaceOf(*process, errorMessage.empty() ? PcMeaning::NextToRun : PcMeaning::AfterFetch));
}

void TFormDebug::ShowSourceAround(const CodePlace& place) {
  // The view is reset first, so a place without a path leaves it empty. Lines are copied only when
  // places_ holds the file's text.
  source_ = SourceView{};
  if (!place.path) return;
  source_.path = *place.path;
  source_.line = place.line;
  if (const std::vector<std::string>* lines = places_.Lines(*place.path)) source_.lines = *lines;
}

std::vector<ProcessLine> TFormDebug::Processes() {
  std::vector<ProcessLine> lines;
  TProcess* current = CurrentProcess();
  for (TProcess* process : LiveProcesses()) {
    ProcessLine line;
    line.process = process->GetHandle();
    line.className = ClassNameOf(process->Receiver());
    // Only the current process can be stopped here, and only while the stop routine waits.
    bool stoppedHere = process == current && stopped_;
    // Ended is checked first, so a halted or released current process shows as ended even while
    // stopped.
    if (process->Halted || process->Released)
      line.state = "ended";
    else if (stoppedHere)
      line.state = "stopped here";
    else if (process->runningDepth > 0)
      line.state = "running";
    else
      line.state = "waiting";
    // Innermost first: where it waits, then the calls that led there.
    for (const CodePlace& place :
         places_.FramePlaces(*process, stoppedHere ? PcMeaning::NextToRun : PcMeaning::AfterFetch)) {
      if (!place.Known()) continue;
      if (!line.place.empty()) line.place += " < ";
      line.place += FileAndLine(place);
    }
    // Inserting the current process at the front keeps it first whatever order LiveProcesses
    // gives.
    if (process == current)
      lines.insert(lines.begin(), std::move(line));
    else
      lines.push_back(std::move(line));
  }
  return lines;
}

// ---- buttons ----

void TFormDebug::Step() {
  // Clearing the watch makes the next budget check stop after one instruction with the reason
  // "step".
  watch_ = Watch::None;
  stepReason_ = "step";
  StepCap() = kOneInstruction;
  // Outside a stop, the current process is run at once so the step happens now. While stopped,
  // setting the cap is enough to end StopRoutine's wait.
  if (!stopped_ && CurrentProcess()) vorda::Run(CurrentProcess(), kDefaultSliceSteps);
}

void TFormDebug::StepLine() {
  TProcess* process = CurrentProcess();
  CodePlace place = process ? places_.PlaceOf(*process, PcMeaning::NextToRun) : CodePlace{};
  // Outside a stop, or on an unknown line, it falls back to a single-instruction step.
  if (!stopped_ || !place.Known()) {
    Step();
    return;
  }
  watch_ = Watch::Line;
  // The handle is kept rather than the pointer, so WatchEnds can notice the process ending.
  lineProcess_ = process->GetHandle();
  lineDepth_ = process->FrameDepth();
  lineStart_ = place;
  StepCap() = kOneInstruction;
}

void TFormDebug::Run() {
  // Continue picks watching or full speed from whether any breakpoint exists.
  Continue();
  if (!stopped_ && CurrentProcess()) vorda::Run(CurrentProcess(), kDefaultSliceSteps);
}

void TFormDebug::RunTo() {
  int32_t address = ReadAddress(eBreak);
  // Without a readable address or a listing made since start, it behaves as Run.
  if (address < 0 || listedCode_ == 0) {
    Run();
    return;
  }
  watch_ = Watch::Address;
  // The address is an offset into the code listed last, which is identified by its serial.
  runToCode_ = listedCode_;
  runToOffset_ = address;
  StepCap() = kOneInstruction;
  if (!stopped_ && CurrentProcess()) vorda::Run(CurrentProcess(), kDefaultSliceSteps);
}

void TFormDebug::Stop() {
  // After halting, a one-instruction cap is still armed, so the next budget check stops with the
  // reason "Stop pressed".
  if (TProcess* process = CurrentProcess()) process->Halt();
  watch_ = Watch::None;
  stepReason_ = "Stop pressed";
  StepCap() = kOneInstruction;
}

void TFormDebug::PressGc() {
  PressGcButton([this] { listObj.clear(); });
}

void TFormDebug::DisplayCode() {
  TRTTI* cls = FindClassByName(eClass);
  if (!cls) return;
  TCompiledInfo* code = cls->BodyCode();
  // A method's code replaces the class body only when the method is found and has code; otherwise
  // the body is listed.
  if (!eFunc.empty())
    if (TNormalFunction* method = cls->FindNormalMethod(Intern(eFunc)); method && method->Code()) code = method->Code();
  if (!code) return;
  CodeListing listing = ListCode(std::span<const uint32_t>(code->Code(), code->SizeInBytes() / 4));
  listOpr = std::move(listing.lines);
  if (!listing.error.empty()) listOpr.push_back(listing.error);
  // listObj now shows the code's link records in place of collector checks.
  listObj = code->LinkListing();
  listedCode_ = code->Serial();
}

void TFormDebug::DumpEvalCache() {
  // The evaluator compiles every snippet afresh and caches none: the list
  // of cached evaluations is always empty.
  listOpr.clear();
}

void TFormDebug::MergeClasses() {
  TResourceList* pageClasses = FindList("usr.classes");
  TResourceList* projectClasses = TPrjManager::Instance().ClassList();
  // Nothing is merged unless both the page's "usr.classes" list and the project's class list
  // exist.
  if (pageClasses && projectClasses) MergeMissing(*projectClasses, *pageClasses);
}

void TFormDebug::Resume() {
  // The hold is lifted only outside a stop, since StopRoutine releases its own hold when the wait
  // ends.
  if (!stopped_) port_.Hold(false);
}

void TFormDebug::ChooseListingLine(size_t index) {
  if (index >= listOpr.size()) return;
  const std::string& line = listOpr[index];
  // The first 8 characters are the line's hexadecimal offset, so a chosen line prepares RunTo:
  // "00000020 ..." sets eBreak to "$00000020".
  eBreak = "$" + line.substr(0, 8);
  edit1 = line;
}

void TFormDebug::ChooseResource(size_t index) {
  if (index >= lFiles.size()) return;
  TResource* root = RootResource();
  if (!root) return;
  // The "<root>" entry names the root itself; other entries are looked up by dotted name.
  TResource* resource = lFiles[index] == "<root>" ? root : root->Lookup(lFiles[index]);
  if (!resource || resource->sourcePath.empty()) return;
  // Nothing is shown or reported unless the source text can be read.
  if (!ReadSourceText(resource->sourcePath)) return;
  if (resourceChosen) resourceChosen(resource->sourcePath);
  ShowSourceAround(CodePlace{&resource->sourcePath, 0});
}

// ---- breakpoints ----

void TFormDebug::ToggleBreakpoint(const std::string& path, int32_t line) {
  std::set<int32_t>& lines = breakpoints_[path];
  // erase returns 0 when the line had no breakpoint, so one call both adds and removes.
  if (!lines.erase(line)) lines.insert(line);
  // Files with no lines left are dropped, so Continue sees breakpoints_ empty once the last
  // breakpoint is gone.
  if (lines.empty()) breakpoints_.erase(path);
  breakpointLines_.clear();
  // The flat set is rebuilt from scratch: lines {3, 12} in one file and {12} in another give {3,
  // 12}.
  for (const auto& [file, fileLines] : breakpoints_) breakpointLines_.insert(fileLines.begin(), fileLines.end());
  // Going on at full speed or watching, as the breakpoints now ask; a stop
  // or a step under way is left as it is.
  bool runningFree = watch_ == Watch::None && StepCap() == kDefaultSliceSteps;
  if (!stopped_ && (runningFree || watch_ == Watch::Breakpoints)) Continue();
}

bool TFormDebug::HasBreakpoint(const std::string& path, int32_t line) const {
  auto found = breakpoints_.find(path);
  return found != breakpoints_.end() && found->second.count(line) > 0;
}

}  // namespace vorda::tools
