#include "kernel/page_natives.h"

#include "kernel/pages.h"
#include "resources/project_manager.h"
#include "runtime/native_interface.h"

namespace vorda {
namespace {

void Open(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TPrjManager::Instance().RequestPage(ToText(Arg(p, 1)), PageRun().designMode);
}

constexpr NativeEntry kPage[] = {{"_n_open", Open}};
constexpr NativeGroup kPageGroup{"Page", kPage};

}  // namespace

const NativeGroup& PageNatives() { return kPageGroup; }

}  // namespace vorda
