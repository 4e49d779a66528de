/*
 * Decides from display-related environment variables, read through a replaceable reader, whether a
 * window would be seen; the form without arguments reads the process environment.
 */
#include "device/display_presence.h"

#include <cstdlib>

namespace vorda::device {
namespace {

bool IsSet(const EnvironmentReader& environment, const char* name) {
  const char* value = environment(name);
  // A variable that is set but empty counts as absent.
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DisplayAvailable(const EnvironmentReader& environment) {
#if defined(_WIN32) || defined(__APPLE__)
  (void)environment;
  return true;
#else
  return IsSet(environment, "SDL_VIDEODRIVER") || IsSet(environment, "DISPLAY") ||
         IsSet(environment, "WAYLAND_DISPLAY");
#endif
}

bool DisplayAvailable() {
  return DisplayAvailable([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace vorda::device
