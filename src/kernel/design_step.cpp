#include "kernel/design_step.h"

#include "kernel/kernel.h"
#include "kernel/pages.h"
#include "runtime/interpreter.h"
#include "runtime/process.h"
#include "screen/game_window.h"
#include "screen/sprite_targets.h"

namespace vorda {

void DesignStep() {
  Preempted() = false;
  Kernel& kernel = ActiveKernel();
  TProcess* root = kernel.pageRun.root;
  if (!root || kernel.designStepRunning) return;
  // Cleared however the step ends: a run-time error is caught inside Run,
  // but drawing may still throw.
  struct Mark {
    bool& running;
    explicit Mark(bool& flag) : running(flag) { running = true; }
    ~Mark() { running = false; }
  } mark(kernel.designStepRunning);
  Targets().drawFrame = true;
  kernel.window->ClearDisplayList();
  Run(root, kDefaultSliceSteps);
  kernel.window->DrawAll();
}

}  // namespace vorda
