#include "kernel/stand_in_natives.h"

namespace vorda::stand_ins {
namespace {

constexpr NativeGroup kCmml{"classes.lang.CMML", {}};
constexpr NativeGroup kPanel{"Panel", {}};
constexpr NativeGroup kRanking{"Ranking", {}};

}  // namespace

const NativeGroup& CmmlNatives() { return kCmml; }
const NativeGroup& PanelNatives() { return kPanel; }
const NativeGroup& RankingNatives() { return kRanking; }

}  // namespace vorda::stand_ins
