// A kernel text as the player's windows show it: translated through the
// message table, then turned from the kernel's Shift-JIS into the UTF-8
// that Dear ImGui draws.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_encoding.h"
#include "tools/report/messages.h"

namespace vorda::app {

inline std::string UiText(std::string_view english) {
  return platform::SjisToUtf8(tools::Translate(english));
}

}  // namespace vorda::app
