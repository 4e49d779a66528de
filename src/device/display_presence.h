// Whether a window can be shown at all. On a desktop running X11 or Wayland
// a window needs the display that DISPLAY or WAYLAND_DISPLAY names; without
// either, SDL falls back to a driver that shows nothing, and a game would
// run unseen until killed. Asking first lets the player say so and point to
// a headless run instead. SDL_VIDEODRIVER set by the user is their choice
// of driver (the framebuffer console, "offscreen" for a test) and is always
// trusted.
#pragma once

#include <functional>

namespace vorda::device {

// Reads one environment variable: its value, or nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// Whether a window opened now would be seen. Windows and macOS always have
// their own display.
bool DisplayAvailable(const EnvironmentReader& environment);
// The same, read from this process's environment.
bool DisplayAvailable();

}  // namespace vorda::device
