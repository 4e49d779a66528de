/*
 * Four native groups, each a class name with an empty routine list, built at compile time and
 * handed out by reference through one accessor each.
 */
#include "kernel/stand_in_natives.h"

namespace vorda::stand_ins {
namespace {

constexpr NativeGroup kCmml{"classes.lang.CMML", {}};
constexpr NativeGroup kResourceStream{"ResourceReader", {}};
constexpr NativeGroup kRanking{"Ranking", {}};
constexpr NativeGroup kFileStream{"FileReader", {}};

}  // namespace

const NativeGroup& CmmlNatives() { return kCmml; }
const NativeGroup& ResourceStreamNatives() { return kResourceStream; }
const NativeGroup& RankingNatives() { return kRanking; }
const NativeGroup& FileStreamNatives() { return kFileStream; }

}  // namespace vorda::stand_ins
