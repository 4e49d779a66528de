// A kernel text as the player's windows show it: translated through the
// message table, then turned from the kernel's Shift-JIS into the UTF-8
// that Dear ImGui draws; and the red that errors are shown in.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

#include "platform/text_encoding.h"
#include "tools/report/messages.h"

namespace vorda::app {

inline std::string UiText(std::string_view english) {
  return platform::SjisToUtf8(tools::Translate(english));
}

// Errors in the console and the status bar's error count.
inline const ImVec4 kErrorColour(0.80f, 0.05f, 0.05f, 1.0f);

}  // namespace vorda::app
