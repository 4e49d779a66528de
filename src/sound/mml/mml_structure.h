// The brackets of a stream of music tokens: which `]` closes which `[`,
// where a loop's `|` is, which `}` ends a slide, and whether each `^` has a
// note to lengthen. Faults are reported here once, and the tokens at fault
// marked so that playing the stream out passes over them.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/mml/mml_program.h"

namespace vorda::mml {

struct TokenLink {
  int32_t match = -1;  // [ to its ], ] to its [, { to its }, } to its {
  int32_t brk = -1;    // [ to the | of its loop
  bool skip = false;   // a faulty token: it does nothing
  bool faultySlide = false;  // {: the slide up to its } is left out
};

using StreamLinks = std::vector<TokenLink>;

StreamLinks LinkStream(const Stream& stream, const Program& program, Diagnostics& diagnostics);

}  // namespace vorda::mml
