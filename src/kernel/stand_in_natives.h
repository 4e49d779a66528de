// STAND-IN native groups: the natives of subsystems that are not built yet
// (tag nodes, files and streams, panels, ranking).
// Each group names its class; the routines it holds do nothing and answer
// their receiver, so a library class may already declare them. Every group
// here is replaced by the subsystem that owns it.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda::stand_ins {

const NativeGroup& CmmlNatives();          // "classes.lang.CMML"
const NativeGroup& ResourceStreamNatives();  // "ResourceReader", "ResourceWriter"
const NativeGroup& RankingNatives();       // "Ranking"
const NativeGroup& FileStreamNatives();    // "FileReader", "FileWriter"

}  // namespace vorda::stand_ins
