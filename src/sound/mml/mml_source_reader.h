// Reading a music source line by line: channel lines ("AB c4 e4"), lines
// that continue the one above, macro definitions ("!riff c8 e8"),
// directives ("#wave 3 ...") and comments, into a Program.
#pragma once

#include <string_view>

#include "sound/mml/mml_program.h"

namespace vorda::mml {

// The largest source read: far beyond any tune, small enough that reading
// it stays quick and small.
inline constexpr size_t kLargestSource = size_t(1) << 20;

Program ReadSource(std::string_view source, Diagnostics& diagnostics);

}  // namespace vorda::mml
