#include "resources/system_natives.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "runtime/native_interface.h"
#include "runtime/process.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

int g_framePeriod = 17;
int g_maxFrames = 7;

// Ends the program at once, as closing the main window does; an optional
// argument is the exit status.
void Exit(TValue* p, int32_t argc, int32_t) {
  int status = argc >= 1 ? AsInt(Arg(p, 1)) : 0;
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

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
  if (period > 9) g_framePeriod = period;
  if (argc >= 2 && AsInt(Arg(p, 2)) > 0) g_maxFrames = AsInt(Arg(p, 2));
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

int FramePeriodMs() { return g_framePeriod; }
int MaxFramesPerIteration() { return g_maxFrames; }

}  // namespace vorda
