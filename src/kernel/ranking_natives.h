// The natives of the class "Ranking" (kernel/customres/Ranking.vorda): the
// query's parameters and opening the ranking page, on the kernel's ranking
// state (kernel/ranking.h).
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

const NativeGroup& RankingNatives();  // "Ranking": _n_setParam, _n_clearParam, _n_openBrowser

}  // namespace vorda
