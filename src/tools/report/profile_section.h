// The profiler's brackets as kernel code writes them: a ProfileSection guard
// times one numbered section (time_analyzer.h) in the active kernel's
// analyzer for the guard's lifetime; the kernel's section numbers are named
// here, each with what it brackets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/active_context.h"
#include "tools/report/report_context.h"
#include "tools/report/time_analyzer.h"

namespace vorda::tools {

// The numbered sections the kernel brackets. Numbers not listed are free;
// the result window shows any section that ran.
enum ProfileSectionNumber : int32_t {
  kProfileWhole = 0,             // the whole measurement, from Reset to Stop
  kProfileResetAll = 1,          // resetting all script state before a page load
  kProfileCompileClass = 10,     // reading a class's source: tokens and parse
  kProfileFrameWork = 45,        // the frame loop's frames and the sound tick
  kProfileFrameDraw = 46,        // the frame loop's drawing of the screen
  kProfileRootProcess = 47,      // one run of the root process, once per frame
  kProfileDrawDisplayList = 48,  // drawing the display list
  kProfilePresent = 49,          // presenting the frame
  kProfileFillBackground = 50,   // filling the background
  kProfileRemoveOldPage = 60,    // page load: removing the old page
  kProfileReadPageFile = 61,     // page load: reading the page file
  kProfileCompilePage = 62,      // page load: compiling its classes
  kProfilePagePatterns = 63,     // page load: its patterns
  kProfileLoadPage = 65,         // a whole page load
  kProfileReadResourceFile = 66, // reading a resource file into the tree
  kProfileEvaluate = 70,         // evaluating a script snippet
  kProfileRunEvaluation = 72,    // running an evaluated snippet's process
};

// What a kernel section measures, translated ("frame: root process"); empty
// for a number the kernel does not use.
std::string ProfileSectionMeaning(int32_t section);

// The active kernel's analyzer, or nullptr when no kernel is active (a
// fuzz target that runs the parser without one).
inline TTimeAnalyzer* ActiveTimeAnalyzer() {
  ReportContext* context = ActiveContext<ReportContext>::Find();
  return context ? &context->timeAnalyzer : nullptr;
}

// Brackets the section for the guard's lifetime in the active kernel's
// analyzer.
class ProfileSection {
 public:
  explicit ProfileSection(int32_t section) : analyzer_(ActiveTimeAnalyzer()), section_(section) {
    if (analyzer_) analyzer_->Begin(section_);
  }
  ~ProfileSection() {
    if (analyzer_) analyzer_->End(section_);
  }
  ProfileSection(const ProfileSection&) = delete;
  ProfileSection& operator=(const ProfileSection&) = delete;

 private:
  TTimeAnalyzer* analyzer_;
  int32_t section_;
};

}  // namespace vorda::tools
