#include "runtime/statistics.h"

#include "tools/report/trace_list.h"

namespace vorda {

std::string StatisticsLine() {
  const RuntimeStatistics& s = Stats();
  auto n = [](int64_t v) { return std::to_string(v); };
  // Trace entries are counted blocks too; the trace list keeps its own count.
  int64_t blocks = s.blocks + tools::TTraceList::LiveEntries();
  // The missing blanks before "list=" and "// tfstr=" are part of the format.
  return "// GC=" + n(blocks) + " gar=" + n(s.tokens) + " resgar=" + n(s.parseNodes) + " stk=" + n(s.stacks) +
         " prc=" + n(s.processes) + "list=" + n(s.listBoxes) + "/" + n(s.boxes) + "// tfstr=" + n(s.nativeStrings) +
         " func=" + n(s.functions);
}

}  // namespace vorda
