// The one place where the kernel connects the layers. What a layer needs
// of the layers above it is an interface it declares (`ProjectHost`,
// `ScreenHost`) or a hook it keeps in its context; the kernel meets every
// one of them here, from what it and the other layers provide. (The app
// wires its own window the same way in app/main_window.cpp; the debugger
// meets the engine through tools/debugger_port.h.)
#pragma once

#include "resources/project_manager.h"
#include "screen/main_screen.h"

namespace vorda {

class FrameLoop;
class GameWindow;

// The kernel as the project manager and the main screen see it: answers
// and acts on the active kernel.
class KernelHost final : public ProjectHost, public ScreenHost {
 public:
  // ProjectHost
  void ResetAll() override;
  void ClearPageReady() override;
  void SetSleepTime(int32_t ms) override;
  void SetPauseOnDeactivate(bool on) override;
  void SetPauseDisabled(bool on) override;
  void SetKeysOffWhileInactive(bool on) override;
  // ScreenHost
  bool KernelReady() override;
  bool NoPageRunning() override;
  bool DesignMode() override;
  bool Booting() override;
  void RunIdleCall() override;
};

// The layers every kernel needs, window or not: the runtime's services from
// the resource layer, the compiler, the patterns' tag, and the sound's tick
// wherever long work runs (a tick does nothing before there is a
// synthesizer).
void WireLayers();
// A start with a window and a frame loop: the project and the main screen
// to the kernel (the main screen's design step included), the input
// natives' design mode, the frame loop's sound tick.
void WireWindow(GameWindow& window, FrameLoop& loop);

}  // namespace vorda
