#include "kernel/ranking_natives.h"

#include "kernel/kernel.h"
#include "kernel/ranking.h"
#include "runtime/native_interface.h"

namespace vorda {
namespace {

// The first argument of each is the ranking object, which the state (one
// for the program) does not need.

// (ranking, name, value): an empty value removes the parameter.
void SetParam(TValue* p, int32_t argc, int32_t) {
  if (argc < 3) return;
  ActiveKernel().ranking.SetParam(ToText(Arg(p, 2)), ToText(Arg(p, 3)));
}

void ClearParam(TValue*, int32_t, int32_t) { ActiveKernel().ranking.ClearParams(); }

// (ranking, address)
void OpenBrowser(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  Kernel& kernel = ActiveKernel();
  // A run without a display starts no browser: the address goes to the log.
  if (!kernel.ranking.HasOpener())
    kernel.ranking.SetOpener(dynamic_cast<HeadlessWindow*>(kernel.window) ? device::MakeLoggingUrlOpener()
                                                                          : device::MakeSystemUrlOpener());
  kernel.ranking.OpenBrowser(ToText(Arg(p, 2)), CurrentRankingKeyWord());
}

constexpr NativeEntry kRanking[] = {
    {"_n_setParam", SetParam}, {"_n_clearParam", ClearParam}, {"_n_openBrowser", OpenBrowser}};
constexpr NativeGroup kRankingGroup{"Ranking", kRanking};

}  // namespace

const NativeGroup& RankingNatives() { return kRankingGroup; }

}  // namespace vorda
