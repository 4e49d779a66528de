// The memory budget of the script world. Every heap allocation of the
// program (global operator new) and every block the value arena hands out
// for the first time is counted; past the limit an allocation fails: the
// heap with std::bad_alloc, the arena with the run-time error "Out of
// memory". The interpreter turns both into that error in the process that
// asked, so a script that grows a text or an array without end ends its own
// process instead of the machine's memory (and the program).
//
// The default limit is half the machine's physical memory; `vorda run
// --memory-limit MB` and the fuzz targets set smaller ones.
#pragma once

#include <cstddef>

namespace vorda {

// Bytes in use now: heap blocks (as the C library sized them) plus the
// value arena's blocks.
size_t MemoryInUse();
// The limit in bytes; 0 means none.
size_t MemoryLimit();
void SetMemoryLimit(size_t bytes);

// Whether `bytes` more may be taken now (always, inside a MemoryGrace).
bool MemoryAvailable(size_t bytes);
// The arena reports what it takes and gives back.
void NoteArenaBytes(ptrdiff_t delta);

// While one exists, allocations may exceed the limit by a reserve: the
// report of an "Out of memory" error and the end of the process that caused
// it must be able to allocate.
class MemoryGrace {
 public:
  MemoryGrace();
  ~MemoryGrace();
  MemoryGrace(const MemoryGrace&) = delete;
  MemoryGrace& operator=(const MemoryGrace&) = delete;
};

}  // namespace vorda
