#include "runtime/statistics.h"

#include "tools/report/trace_list.h"

namespace vorda {

// Trace entries are counted blocks too; the trace list keeps its own count.
int64_t CountedBlocks() { return Stats().blocks + tools::TTraceList::LiveEntries(); }

std::string StatisticsLine() {
  const RuntimeStatistics& s = Stats();
  auto n = [](int64_t v) { return std::to_string(v); };
  const int64_t blocks = CountedBlocks();
  // The missing blanks before "list=" and "// tfstr=" are part of the format.
  return "// GC=" + n(blocks) + " gar=" + n(s.tokens) + " resgar=" + n(s.parseNodes) + " stk=" + n(s.stacks) +
         " prc=" + n(s.processes) + "list=" + n(s.listBoxes) + "/" + n(s.boxes) + "// tfstr=" + n(s.nativeStrings) +
         " func=" + n(s.functions);
}

}  // namespace vorda
