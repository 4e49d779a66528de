// Whether a window would be seen: a display variable or a driver the user
// chose makes it so; empty values count as unset.
#include "device/display_presence.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vorda::test {
namespace {

struct Case {
  std::map<std::string, std::string> environment;
  bool available;
};

TEST(DisplayPresence, NeedsADisplayVariableOrAChosenDriver) {
  const Case cases[] = {
      {{}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
      {{{"SDL_VIDEODRIVER", ""}}, false},
      {{{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"HOME", "/home/me"}}, false},
  };
  for (const Case& c : cases) {
    auto read = [&c](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    std::string shown;
    for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
#if defined(_WIN32) || defined(__APPLE__)
    EXPECT_TRUE(device::DisplayAvailable(read)) << shown;
#else
    EXPECT_EQ(device::DisplayAvailable(read), c.available) << shown;
#endif
  }
}

}  // namespace
}  // namespace vorda::test
