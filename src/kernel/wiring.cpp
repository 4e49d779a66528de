/*
 * Implements the kernel's host interfaces and the two wiring steps. KernelHost forwards each call
 * to the active kernel's startup state, its page-run state, the input hooks or the current frame
 * loop. WireLayers installs what every kernel needs, window or not. WireWindow connects the
 * project manager, the main screen, the input hooks and the loading window to the kernel through
 * the host and through callbacks.
 */
#include "kernel/wiring.h"

#include "kernel/design_step.h"
#include "kernel/frame_loop.h"
#include "kernel/kernel.h"
#include "kernel/pages.h"
#include "kernel/system_natives.h"
#include "platform/clock.h"
#include "resources/class_sources.h"
#include "resources/resource_tree.h"
#include "runtime/natives/refresh_tick.h"
#include "screen/input_hooks.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_resource.h"
#include "screen/screen_context.h"
#include "sound/sound_manager.h"
#include "tools/report/system_log.h"

namespace vorda {

void KernelHost::ResetAll() { vorda::ResetAll(); }
void KernelHost::ClearPageReady() { PageRun().pageReady = false; }

void KernelHost::SetSleepTime(int32_t ms) {
  // With no current frame loop the value is dropped, not kept for a later loop.
  if (FrameLoop* loop = CurrentFrameLoop()) loop->sleepTime = ms;
}

void KernelHost::SetPauseOnDeactivate(bool on) {
  if (FrameLoop* loop = CurrentFrameLoop()) loop->pauseOnDeactivate = on;
}

void KernelHost::SetPauseDisabled(bool on) {
  if (FrameLoop* loop = CurrentFrameLoop()) loop->pauseDisabled = on;
}

void KernelHost::SetKeysOffWhileInactive(bool on) { CurrentInputHooks().keysOffWhileInactive = on; }

bool KernelHost::KernelReady() { return ActiveKernel().startup.kernelReady; }
bool KernelHost::NoPageRunning() { return PageRun().noPageRunning; }
bool KernelHost::DesignMode() { return PageRun().designMode; }
bool KernelHost::Booting() { return ActiveKernel().startup.booting; }

void KernelHost::RunIdleCall() {
  if (FrameLoop* loop = CurrentFrameLoop()) loop->IdleCall();
}

void WireLayers() {
  InstallResourceServices();
  InstallCompiler();
  RegisterPatternTag();
  PatCache().soundTick = TickSound;
  // Every printed line also runs a step of the loading window's timer.
  tools::SetKeepAlive([] {
    TickSound();
    Screen().loading.Step(CurrentClock().NowMs());
  });
  SetRefreshTick(TickSound);
}

void WireWindow(GameWindow& window, FrameLoop& loop) {
  KernelHost& host = ActiveKernel().host;
  TPrjManager::Instance().SetHost(&host);
  // Only a window that is a MainScreen gets the host and the design step; any other GameWindow
  // skips both.
  if (auto* screen = dynamic_cast<MainScreen*>(&window)) {
    screen->SetHost(&host);
    screen->SetDesignStep(DesignStep);
  }
  CurrentInputHooks().designMode = [] { return PageRun().designMode; };
  loop.soundTick = TickSound;
  // These lambdas read the kernel each time they are called, so they see its state then, not at
  // wiring time.
  LoadingWindowHooks& loading = Screen().loading.Hooks();
  loading.kernelReady = [] { return ActiveKernel().startup.kernelReady; };
  loading.quitting = [] { return ExitRequested().has_value(); };
  // When the loading window goes it switches auto-run on in the loop current at that moment; with
  // none, nothing happens.
  loading.switchAutoRunOn = [] {
    if (FrameLoop* loop = CurrentFrameLoop()) loop->autoRun = true;
  };
}

}  // namespace vorda
