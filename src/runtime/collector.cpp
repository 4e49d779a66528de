// Marking walks an explicit work list rather than recursing over members, so
// a long chain of objects cannot exhaust the host's stack.
#include "runtime/collector.h"

#include <vector>

#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {

// Objects whose members still have to be marked. Nested marking (a
// "gc_mark" method calling back into the collector) shares the list.
std::vector<TfObject*>& Pending() {
  static std::vector<TfObject*> pending;
  return pending;
}
int g_marking = 0;

// First visit: the mark count becomes 1 and the "gc_mark" method runs.
// Answers whether the object's members still have to be visited.
bool Visit(TfObject* object) {
  if (object->markCount > 0) {
    ++object->markCount;
    return false;
  }
  object->markCount = 1;
  TRTTI* cls = object->Class();
  if (cls && cls->FindMethod(Symbols().gcMark)) {
    StepCapGuard guard;
    try {
      TProcess* process = TProcess::Create(TValue::Make(vtObject, RefOfObject(object)), {}, "gc_mark");
      Run(process, kDefaultSliceSteps);
      TProcess::Free(process);
    } catch (const ERuntimeError&) {
      // A failing mark method only ends its own process; marking goes on.
    }
  }
  return true;
}

void Drain() {
  auto& pending = Pending();
  while (!pending.empty()) {
    TfObject* object = pending.back();
    pending.pop_back();
    TRTTI* cls = object->Class();
    int32_t count = cls && cls->instanceSize >= 0 ? (cls->instanceSize - 12) / 8 : 0;
    for (int32_t i = 0; i < count; ++i) {
      if (TfObject* member = ObjectOf(object->Member(i))) {
        if (Visit(member)) pending.push_back(member);
      }
    }
  }
}

}  // namespace

void MarkObject(TfObject* object) {
  if (!Visit(object)) return;
  Pending().push_back(object);
  if (g_marking > 0) return;  // the outer call drains the list
  ++g_marking;
  Drain();
  --g_marking;
}

void MarkValue(const TValue& value) {
  if (TfObject* object = ObjectOf(value)) MarkObject(object);
}

bool& CollectorCheckMode() {
  static bool checkMode = false;
  return checkMode;
}

namespace {
std::function<void(const std::string&)>& CheckReporter() {
  static std::function<void(const std::string&)> reporter;
  return reporter;
}
}  // namespace

void SetCheckReporter(std::function<void(const std::string& line)> reporter) { CheckReporter() = std::move(reporter); }

void SweepObject(TfObject* object) {
  if (CollectorCheckMode()) {
    if (object->refCount < object->markCount - 1 && CheckReporter()) {
      TRTTI* cls = object->Class();
      CheckReporter()(cls->DisplayName() + ":r=" + std::to_string(object->markCount - 1) +
                      ",f=" + std::to_string(object->refCount) + "," + std::to_string(ObjectHandle(object)));
    }
  } else if (object->markCount == 0) {
    DestroyObject(object);
  }
  object->markCount = 0;
}

}  // namespace vorda
