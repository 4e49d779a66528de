// The kernel: one object that owns everything a running game has. It holds
// the state of every layer (each layer's context, see
// platform/active_context.h) and the kernel layer's own: the page run,
// what start-up found, the resource tree, the window pages show on and the
// frame loop.
//
// Making a Kernel makes it the active one: every layer's code then reaches
// its state. Destroying it stops what still runs (the page's process, the
// resource tree, the synthesizer) and makes the kernel active before it
// active again. So kernels nest: a test makes its own, a console command
// makes one for its run.
#pragma once

#include <memory>
#include <optional>

#include "kernel/pages.h"
#include "kernel/ranking.h"
#include "kernel/startup.h"
#include "kernel/wiring.h"
#include "platform/active_context.h"
#include "screen/game_window.h"

namespace vorda {

class GameTestRun;


class FrameLoop;
class TResource;

class Kernel {
 public:
  static constexpr const char* kName = "kernel";

  Kernel();
  ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  PageRunState pageRun;
  StartupState startup;
  TResource* tree = nullptr;  // the resource tree start-up loaded
  HeadlessWindow headless;
  GameWindow* window = &headless;  // where pages show the busy indicator and free sprites
  FrameLoop* frameLoop = nullptr;  // the loop start-up switched on
  // How often frames run ("_n_setFrameRate"): the frame period and the most
  // frames one loop iteration may run to catch up.
  int frameInterval = 17;
  int maxFramesPerIdle = 7;
  std::optional<PageRequest> pageRequest;  // the page switch a script asked for
  std::optional<int> exitStatus;           // set when a script asked the program to end
  GameTestRun* gameTest = nullptr;         // the test `vorda test` runs in this kernel (kernel/game_test.h)
  bool designStepRunning = false;          // a step of the design view is under way (kernel/design_step.h)
  KernelHost host;                         // the kernel as the layers below see it (kernel/wiring.h)
  RankingState ranking;                    // the ranking's parameters and rate (kernel/ranking.h)

 private:
  struct Contexts;
  struct Pointers;
  std::unique_ptr<Contexts> contexts_;
  std::unique_ptr<Pointers> previous_;  // the contexts active before this kernel
};

// The active kernel.
inline Kernel& ActiveKernel() { return ActiveContext<Kernel>::Get(); }

}  // namespace vorda
