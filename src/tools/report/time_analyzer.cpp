/*
 * Reset clears every section, then reopens section 0. Record returns one shared empty record for
 * numbers outside 0 to 255. MonotonicUs reads the steady clock.
 */
#include "tools/report/time_analyzer.h"

#include <chrono>

namespace vorda::tools {

void TTimeAnalyzer::Reset() {
  sections_.fill(Section{});
  Begin(0);
}

const TTimeAnalyzer::Section& TTimeAnalyzer::Record(int32_t section) const {
  static constexpr Section kNone{};
  return InRange(section) ? sections_[static_cast<size_t>(section)] : kNone;
}

int64_t TTimeAnalyzer::MonotonicUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorda::tools
