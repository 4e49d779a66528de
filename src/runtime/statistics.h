// The runtime's statistics counters, shown in the debugger's caption as the
// statistics line. Each is changed where its kind is made and freed.
#pragma once

#include <cstdint>
#include <string>

namespace vorda {

struct RuntimeStatistics {
  int32_t blocks = 0;         // counted allocator blocks: pool blocks, stacks, code buffers, member-name entries, ...
  int32_t tokens = 0;         // live lexer tokens
  int32_t parseNodes = 0;     // live parse result nodes
  int32_t stacks = 0;         // live process stack blocks
  int32_t processes = 0;      // live processes
  int32_t listBoxes = 0;      // boxes held by element lists
  int32_t boxes = 0;          // boxes allocated in all
  int32_t nativeStrings = 0;  // live native strings
  int32_t functions = 0;      // live method objects
};

namespace statistics_detail {
inline RuntimeStatistics g_stats;
}

// The process-wide counters (inline: they change on every allocation).
inline RuntimeStatistics& Stats() { return statistics_detail::g_stats; }

// The counted blocks in use: `blocks` and the trace list's entries.
int64_t CountedBlocks();

// The statistics line of the debugger's caption, terse as it always was:
// "// GC=... gar=... resgar=... stk=... prc=...list=.../...// tfstr=... func=..."
std::string StatisticsLine();

}  // namespace vorda
