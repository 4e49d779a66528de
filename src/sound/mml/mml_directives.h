// The directive lines of a music source: "#version", "#wave", "#envelope"
// and "#sample", read into the program's version and definitions.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/mml/mml_program.h"

namespace vorda::mml {

// Reads one directive line (`line` starts at its '#', in column 1).
void ReadDirective(std::string_view line, int32_t lineNumber, Program& program, Diagnostics& diagnostics);

}  // namespace vorda::mml
