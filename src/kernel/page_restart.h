// "Run from the start" (F9), the edit-run loop of a game maker: the class
// sources that changed since they were compiled, and the page file's
// generators, are first compiled on the side. When one does not compile,
// its errors are reported and the running page goes on untouched, so the
// game stays playable until the error is fixed. Otherwise the running page ends, the objects it made are dropped,
// the changed classes (and every class built on one) are compiled again, and
// the current page file is read again and started from its beginning.
//
// Global variables keep their values, except those the page's generators
// fill and the lists of characters, which the page makes anew. When objects
// of a class to be compiled again are still held elsewhere (in some other
// global), every object the tree's values hold is dropped, as when a project
// opens (numbers stay), so no object outlives its class's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorda {

struct RestartOutcome {
  bool restarted = false;                 // the page was started again
  int32_t failures = 0;                   // faults found beforehand (the page went on): classes, generators
  std::vector<std::string> recompiled;    // the classes compiled again, by name
  bool globalsCleared = false;            // every object held by a global had to be dropped
};

// Carries out "Run from the start" between two frames. Does nothing (and
// answers so) when no page is loaded.
RestartOutcome RunFromTheStart();

}  // namespace vorda
