// Reading the music part of a line (after its channel letters, or a macro's
// body) into tokens: one per command, numbers checked against their ranges.
// A fault is reported and the command left out, so reading goes on.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/mml/mml_program.h"

namespace vorda::mml {

// Appends the tokens of `music` (one line's text from column `firstColumn`
// of line `line`) to `program.tokens` and their indexes to `into`.
void ReadMusic(std::string_view music, int32_t line, int32_t firstColumn, Program& program,
               Diagnostics& diagnostics, Stream& into);

}  // namespace vorda::mml
