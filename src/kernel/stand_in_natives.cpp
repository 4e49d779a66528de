#include "kernel/stand_in_natives.h"

namespace vorda::stand_ins {
namespace {

constexpr NativeGroup kResourceStream{"ResourceReader", {}};
constexpr NativeGroup kPanel{"Panel", {}};
constexpr NativeGroup kFileStream{"FileReader", {}};

}  // namespace

const NativeGroup& ResourceStreamNatives() { return kResourceStream; }
const NativeGroup& PanelNatives() { return kPanel; }
const NativeGroup& FileStreamNatives() { return kFileStream; }

}  // namespace vorda::stand_ins
