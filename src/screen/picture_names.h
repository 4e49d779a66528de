// Pictures by name: a page's sprite sheets may name their patterns (the
// "names" attribute of "cpattern"), and the drawing methods of Sprite and
// Panel take such a name where they take a pattern number. A name that no
// sheet gives is reported once in a run, with the page and the game's line.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace vorda {

// The number of the pattern named `name`, or -1 (reported the first time).
int32_t PatternNumberOfName(const std::string& name);

// The native _n_patternOf(name): that number.
void PatternOfName(TValue* p, int32_t argc, int32_t);

}  // namespace vorda
