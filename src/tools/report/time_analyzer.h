// The profiler's measuring half: how often and how long numbered sections of
// the kernel run. Code brackets a section with Begin and End (or a
// ProfileSection guard); a section entered again while it is open, by
// nesting or recursion, counts once, from its outermost Begin to its
// outermost End. Section 0 is the whole measurement: Reset starts it, Stop
// ends it. Every kernel has one analyzer (in its ReportContext), so every
// layer can bracket its sections (profile_section.h); the result window
// (tools/time_ana_result.h) shows what it measured.
//
// Time is the machine's monotonic clock in microseconds, not the frame
// loop's clock: headless runs use a virtual clock on which a frame's work
// takes no time at all, and a profile must say what the work costs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>


namespace vorda::tools {

// Where the analyzer reads the time; the monotonic clock unless a test sets
// another.
class MicrosecondSource {
 public:
  virtual ~MicrosecondSource() = default;
  virtual int64_t NowUs() = 0;
};

class TTimeAnalyzer {
 public:
  static constexpr int32_t kSections = 256;

  struct Section {
    int64_t startUs = 0;  // when the outermost Begin of the open pass came
    int64_t passes = 0;
    int64_t totalUs = 0;
    int32_t depth = 0;  // how many Begins are open
  };

  // A number outside 0 to 255 is ignored by every call.
  void Begin(int32_t section) {
    if (!InRange(section)) return;
    Section& s = sections_[static_cast<size_t>(section)];
    if (s.depth++ == 0) s.startUs = Now();
  }
  // An End without an open Begin (the measurement was reset inside the
  // section) is ignored, so the section counts again from its next Begin.
  void End(int32_t section) {
    if (!InRange(section)) return;
    Section& s = sections_[static_cast<size_t>(section)];
    if (s.depth <= 0) return;
    if (--s.depth == 0) {
      s.totalUs += Now() - s.startUs;
      ++s.passes;
    }
  }

  // Forgets every count, total and open Begin, then starts section 0.
  void Reset();
  // Ends section 0, the whole measurement.
  void Stop() { End(0); }
  // Whether section 0 is open: Reset came and Stop has not yet.
  bool Measuring() const { return sections_[0].depth > 0; }

  // Section `section`'s record; an empty one for a number outside 0 to 255.
  const Section& Record(int32_t section) const;

  // nullptr: the monotonic clock again. The caller keeps `source` alive
  // while it is set.
  void SetTimeSource(MicrosecondSource* source) { source_ = source; }

  static bool InRange(int32_t section) { return section >= 0 && section < kSections; }

 private:
  int64_t Now() { return source_ ? source_->NowUs() : MonotonicUs(); }
  static int64_t MonotonicUs();

  std::array<Section, kSections> sections_{};
  MicrosecondSource* source_ = nullptr;
};

}  // namespace vorda::tools
