// Marking for the tracing collector: objects reached from the roots get
// their mark count raised, and a class's "gc_mark" method runs once per
// collection for each object it reaches, so that script classes can mark
// what their native containers hold.
#pragma once

#include "runtime/value.h"

namespace vorda {

void MarkValue(const TValue& value);
void MarkObject(TfObject* object);

}  // namespace vorda
