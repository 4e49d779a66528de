#include "kernel/stand_in_natives.h"

namespace vorda::stand_ins {
namespace {

constexpr NativeGroup kPanel{"Panel", {}};

}  // namespace

const NativeGroup& PanelNatives() { return kPanel; }

}  // namespace vorda::stand_ins
