// Marking for the tracing collector: objects reached from the roots get
// their mark count raised, and a class's "gc_mark" method runs once per
// collection for each object it reaches, so that script classes can mark
// what their native containers hold.
#pragma once

#include <functional>
#include <string>

#include "runtime/value.h"

namespace vorda {

void MarkValue(const TValue& value);
void MarkObject(TfObject* object);

// In check mode every live object is a root, nothing is destroyed, and
// objects that more slots refer to than their count says are listed.
bool& CollectorCheckMode();

// After marking: in check mode, lists an object whose count is below the
// references found; otherwise destroys an object no root reached. Clears
// the mark either way.
void SweepObject(TfObject* object);

// Receives the check-mode lines ("Class@handle:r=refs,f=count,object") for
// the debugger's object list.
void SetCheckReporter(std::function<void(const std::string& line)> reporter);

}  // namespace vorda
