// The tracing collector: it finds the objects that no root reaches (cycles,
// and objects whose counts went wrong) and destroys them. Objects reached
// from the roots get their mark count raised, and a class's "gc_mark" method
// runs once per collection for each object it reaches, so that script
// classes can mark what their native containers hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/value.h"

namespace vorda {

class TProcess;
class TResource;

void MarkValue(const TValue& value);
void MarkObject(TfObject* object);

// In check mode every live object is a root, nothing is destroyed, and
// objects that more slots refer to than their count says are listed.
bool& CollectorCheckMode();

// Called for each object of a class's pool during the sweep. In check mode
// it lists an object whose count is below the references found; otherwise
// an object no root reached is condemned, and the collection destroys it
// once the whole tree has been swept. Clears the mark of a reached object.
void SweepObject(TfObject* object);
// Called by a class's sweep before its pool: false when the class was swept
// already in this collection (a class the tree reaches twice).
bool BeginClassSweep(TRTTI* cls);

// Receives the check-mode lines ("Class@handle:r=refs,f=count,object") for
// the debugger's object list.
void SetCheckReporter(std::function<void(const std::string& line)> reporter);

// Whether a class's sweep writes "sweeping " + its name to the log: on for
// a collection someone asked for, off for the automatic ones, which would
// otherwise fill the log with a line per class many times a minute.
bool& SweepLogging();

// Roots that live outside the resource tree and the root process: a layer
// that holds counted references natively (the display list's sprites hold
// their owners) registers a function that marks them. Answers an id for
// RemoveCollectorRoots.
int AddCollectorRoots(std::function<void()> markRoots);
void RemoveCollectorRoots(int id);

struct CollectionResult {
  int32_t live = 0;   // objects a root reached (normal mode)
  int32_t freed = 0;  // objects destroyed
  bool incomplete = false;  // a "gc_mark" method failed, so nothing was destroyed
  double milliseconds = 0;
};

// One collection: sets the check-mode flag, marks the resource tree, the
// root process's stack and the registered roots, sweeps the tree, and (in
// normal mode) destroys what no root reached: first every destructor runs,
// with all the condemned objects still whole, then their members are
// released and their blocks freed. An object that a destructor stored away
// is kept, with everything it reaches. When a "gc_mark" method fails, what
// its container holds may be unmarked: that collection destroys nothing.
CollectionResult Collect(TResource* root, TProcess* rootProcess, bool checkMode);

// Every normal collection since start, for "--stats".
struct CollectionTotals {
  uint32_t collections = 0;
  uint64_t freed = 0;
  double longestMilliseconds = 0;
  double totalMilliseconds = 0;
};
CollectionTotals& Totals();

namespace collector_detail {
inline uint32_t g_allocationsSinceCollection = 0;
inline bool g_collecting = false;
void NoteNewbornDuringCollection(TfObject* object);
}  // namespace collector_detail

// Called by every allocation of an instance. Only an allocation that takes
// new memory, or memory the collector freed, counts towards the next
// automatic collection: garbage that counts reclaim needs no collection, so
// a program that makes none but that garbage never collects. An object
// made while a collection marks (by a "gc_mark" method) is kept from being
// swept as unreached.
inline void NoteAllocation(TfObject* object, bool counts) {
  if (counts) ++collector_detail::g_allocationsSinceCollection;
  if (collector_detail::g_collecting) [[unlikely]]
    collector_detail::NoteNewbornDuringCollection(object);
}

// Allocations since the last collection.
inline uint32_t AllocationsSinceCollection() { return collector_detail::g_allocationsSinceCollection; }

}  // namespace vorda
