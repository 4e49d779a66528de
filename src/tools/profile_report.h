// The profiler's measurement as a text a game maker reads (what
// `vorda play --profile FILE` writes at the end of a run): the result
// window's five columns in number order, aligned, and last the words saying
// what each kernel section brackets ("frame: root process").
#pragma once

#include <string>

#include "tools/report/time_analyzer.h"

namespace vorda::tools {

// The table in UTF-8: a header line, then one line per section with passes.
// Section 0 counts only once the measurement has stopped.
std::string ProfileText(TTimeAnalyzer& analyzer);

}  // namespace vorda::tools
