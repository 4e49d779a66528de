#include "kernel/page_natives.h"

#include "kernel/pages.h"
#include "resources/page_reconstruction.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "runtime/native_interface.h"

namespace vorda {
namespace {

// open(page): the page to run next, named with '/' or '\\', a relative
// name from the running page's folder.
void Open(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  RequestPage(NamedPath(ToText(Arg(p, 1))), PageRun().designMode);
}

// Boot's "generate": the page's objects from its generators. Generators
// that do not compile (they were reported) make the page a failed load.
void Generate(TValue*, int32_t, int32_t) {
  if (!GeneratePage()) PageRun().loadFailed = true;
}

constexpr NativeEntry kPage[] = {{"_n_open", Open}};
constexpr NativeGroup kPageGroup{"Page", kPage};
constexpr NativeEntry kBoot[] = {{"generate", Generate}};
constexpr NativeGroup kBootGroup{"classes.lang.Boot", kBoot};

}  // namespace

const NativeGroup& PageNatives() { return kPageGroup; }
const NativeGroup& BootNatives() { return kBootGroup; }

}  // namespace vorda
