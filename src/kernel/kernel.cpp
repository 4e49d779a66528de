#include "kernel/kernel.h"

#include "compiler/evaluation_context.h"
#include "device/input_source.h"
#include "platform/clock.h"
#include "resources/resources_context.h"
#include "runtime/process.h"
#include "runtime/runtime_context.h"
#include "screen/screen_context.h"
#include "sound/sound_context.h"
#include "sound/sound_manager.h"
#include "tools/report/report_context.h"

namespace vorda {

// Which context of each layer is active, in the order of the layers from
// the bottom.
struct Kernel::Pointers {
  tools::ReportContext* report = nullptr;
  ClockContext* clock = nullptr;
  device::InputContext* input = nullptr;
  RuntimeContext* runtime = nullptr;
  compiler::EvaluationContext* compiler = nullptr;
  ResourcesContext* resources = nullptr;
  ScreenContext* screen = nullptr;
  SoundContext* sound = nullptr;
  Kernel* kernel = nullptr;

  // Makes these the active ones; answers those they replace.
  Pointers Activate() const {
    return {ActiveContext<tools::ReportContext>::Swap(report), ActiveContext<ClockContext>::Swap(clock),
            ActiveContext<device::InputContext>::Swap(input),  ActiveContext<RuntimeContext>::Swap(runtime),
            ActiveContext<compiler::EvaluationContext>::Swap(compiler),
            ActiveContext<ResourcesContext>::Swap(resources), ActiveContext<ScreenContext>::Swap(screen),
            ActiveContext<SoundContext>::Swap(sound),         ActiveContext<Kernel>::Swap(kernel)};
  }
};

// The contexts a kernel owns.
struct Kernel::Contexts {
  tools::ReportContext report;
  ClockContext clock;
  device::InputContext input;
  RuntimeContext runtime;
  compiler::EvaluationContext compiler;
  ResourcesContext resources;
  ScreenContext screen;
  SoundContext sound;

  Pointers Of(Kernel* kernel) {
    return {&report, &clock, &input, &runtime, &compiler, &resources, &screen, &sound, kernel};
  }
  // Members go in reverse order: each layer is freed while the layers below
  // it are still there (a class the compiler kept leaves the runtime's alias
  // table as it goes).
};

Kernel::Kernel() : contexts_(std::make_unique<Contexts>()) {
  previous_ = std::make_unique<Pointers>(contexts_->Of(this).Activate());
}

Kernel::~Kernel() {
  // The window and the loop may be gone already (they are made after the
  // kernel); the page's process, the tree and the synthesizer go while every
  // layer is still there.
  window = &headless;
  frameLoop = nullptr;
  if (pageRun.root) {
    TProcess::Free(pageRun.root);
    pageRun.root = nullptr;
  }
  StopKernel();
  FreeSoundComponent();
  contexts_.reset();
  previous_->Activate();
}

}  // namespace vorda
