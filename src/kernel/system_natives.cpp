#include "kernel/system_natives.h"

#include <iterator>

#include "kernel/kernel.h"
#include "runtime/interpreter.h"
#include "runtime/native_interface.h"
#include "runtime/process.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

// Ends the program as closing the main window does; an optional argument is
// the exit status. No script runs after it: the frame ends at once, and the
// program then ends in order (its screenshot, recorded sound and statistics
// are still written, the MIDI player still told to stop).
void Exit(TValue* p, int32_t argc, int32_t) { RequestExit(argc >= 1 ? AsInt(Arg(p, 1)) : 0); }

// Starting the development environment and editing code belong to the
// editor, which this program does not include.
void OpenIDE(TValue*, int32_t, int32_t) {}
void EditCode(TValue*, int32_t, int32_t) {}

void Version(TValue* p, int32_t, int32_t) { SetInt(*p, 1270); }

void Locale(TValue* p, int32_t, int32_t) { SetText(p, tools::Translate("locale")); }

void SetStackSize(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetDefaultStackSize(AsInt(Arg(p, 1)));
}

void SetFrameRate(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  int period = AsInt(Arg(p, 1));
  Kernel& kernel = ActiveKernel();
  if (period > 9) kernel.frameInterval = period;
  if (argc >= 2 && AsInt(Arg(p, 2)) > 0) kernel.maxFramesPerIdle = AsInt(Arg(p, 2));
}

constexpr NativeEntry kSystem[] = {
    {"_n_exit", Exit},         {"_n_openIDE", OpenIDE},           {"_n_editCode", EditCode},
    {"_n_version", Version},   {"_n_locale", Locale},             {"_n_setStackSize", SetStackSize},
    {"_n_setFrameRate", SetFrameRate},
};

}  // namespace

const NativeGroup& SystemNatives() {
  static const NativeGroup group{"System", kSystem};
  return group;
}

int FramePeriodMs() { return ActiveKernel().frameInterval; }
int MaxFramesPerIteration() { return ActiveKernel().maxFramesPerIdle; }

void RequestExit(int status) {
  Kernel& kernel = ActiveKernel();
  if (!kernel.exitStatus) kernel.exitStatus = status;  // the first request holds
  HaltAllProcesses();
}

std::optional<int> ExitRequested() { return ActiveKernel().exitStatus; }

}  // namespace vorda
