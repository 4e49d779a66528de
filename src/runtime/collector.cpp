// Marking walks an explicit work list rather than recursing over members, so
// a long chain of objects cannot exhaust the host's stack.
//
// Destroying happens after the whole tree has been swept, in two passes over
// the condemned objects: every destructor first, while all of them are still
// whole (a destructor may read a member that points at another condemned
// object), then the member release. The destructors run referrers first: an
// object's destructor runs before those of the objects it holds (a node's
// before its name String's, whose destructor frees the text), and the
// objects of one cycle in sweep order. A condemned object is held by one extra
// count (pinned) while the destructors run, so that an allocation made by a
// destructor cannot take its block; a member that points at another condemned
// object is dropped without a release, because that object is freed by the
// same pass and its count no longer means anything.
#include "runtime/collector.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "runtime/runtime_context.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {

// Condemned objects carry this mark count between the sweep and their
// release, so that the release can tell them from live ones.
constexpr int32_t kCondemned = -1;

int32_t MemberCountOf(const TRTTI* cls) {
  return cls && cls->instanceSize >= 0 ? (cls->instanceSize - static_cast<int32_t>(TfObject::kHeaderSize)) / 8
                                       : 0;
}

struct CollectionState {
  std::vector<TfObject*> pending;    // objects whose members still have to be marked
  std::vector<TfObject*> condemned;  // unreached objects, in sweep order
  std::vector<TfObject*> newborns;   // made while marking (by "gc_mark" methods)
  std::vector<TRTTI*> sweptClasses;
  uint32_t sweepNumber = 0;  // tells a class swept twice in one collection
  int32_t live = 0;
  // Whether a class has a "gc_mark" method, asked once per class.
  std::unordered_map<const TRTTI*, bool> hasMarkMethod;
  const TRTTI* lastClass = nullptr;
  bool lastHasMarkMethod = false;
  TRTTI* lastDestructorClass = nullptr;
  bool lastHasDestructor = false;
  bool markingIncomplete = false;  // a "gc_mark" method failed
};

CollectionState& State() {
  static CollectionState state;
  return state;
}
int g_draining = 0;

bool HasMarkMethod(const TRTTI* cls) {
  CollectionState& state = State();
  if (cls == state.lastClass) return state.lastHasMarkMethod;
  auto [entry, added] = state.hasMarkMethod.try_emplace(cls, false);
  if (added) entry->second = cls->FindMethod(Symbols().gcMark) != nullptr;
  state.lastClass = cls;
  state.lastHasMarkMethod = entry->second;
  return entry->second;
}

bool HasDestructor(TRTTI* cls) {
  CollectionState& state = State();
  if (cls == state.lastDestructorClass) return state.lastHasDestructor;
  state.lastDestructorClass = cls;
  state.lastHasDestructor = cls && cls->Destructor() != nullptr;
  return state.lastHasDestructor;
}

// Slices a "gc_mark" method may take: an Array of a million elements
// needs several, one that never ends must not hang the game.
constexpr int kMarkMethodSlices = 1024;

// Runs the object's "gc_mark" method to its end. A method that fails
// (raises, runs out of memory or does not end within its slices) ends only
// its own process and marking goes on, but whatever its container holds may
// not be marked: the collection then destroys nothing.
void RunMarkMethod(TfObject* object) {
  StepCapGuard guard;
  bool finished = false;
  try {
    TProcess* process = TProcess::Create(TValue::Make(vtObject, RefOfObject(object)), {}, "gc_mark");
    for (int slice = 0; slice < kMarkMethodSlices && !process->Halted; ++slice) Run(process, kDefaultSliceSteps);
    finished = process->Halted && process->ResultCode != 2;
    TProcess::Free(process);
  } catch (const ERuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  if (!finished) State().markingIncomplete = true;
}

// First visit: the mark count becomes 1. Answers whether the object still
// has to be marked through (its "gc_mark" method and its members). A
// condemned object (during the rescue after destructors) counts as unvisited.
bool Visit(TfObject* object) {
  if (object->markCount > 0) {
    ++object->markCount;
    return false;
  }
  object->markCount = 1;
  return true;
}

// Marks through every pending object: its "gc_mark" method runs here, not
// at the visit, so that a chain of containers (an Array holding an Array
// holding ...) marks one after the other instead of one inside the other.
void Drain() {
  auto& pending = State().pending;
  while (!pending.empty()) {
    TfObject* object = pending.back();
    pending.pop_back();
    if (TRTTI* cls = object->Class(); cls && HasMarkMethod(cls)) RunMarkMethod(object);
    for (int32_t i = 0, count = MemberCountOf(object->Class()); i < count; ++i) {
      if (TfObject* member = ObjectOf(object->Member(i))) {
        if (Visit(member)) pending.push_back(member);
      }
    }
  }
}

// Objects made by "gc_mark" methods while marking are roots themselves: one
// may already be stored in a reached object's native container.
void MarkNewborns() {
  auto& newborns = State().newborns;
  while (!newborns.empty()) {
    TfObject* object = newborns.back();
    newborns.pop_back();
    if (object->refCount >= 0) MarkObject(object);
  }
}

std::unordered_map<int, std::function<void()>>& RootMarkerTable() {
  static std::unordered_map<int, std::function<void()>> table;
  return table;
}

void MarkRegisteredRoots() {
  for (auto& [id, mark] : RootMarkerTable())
    if (mark) mark();
}

std::function<void(const std::string&)>& CheckReporter() { return Runtime().checkReporter; }

// Sets every mark count of the swept pools back to 0, after a rescue marked
// live objects again.
void ClearMarks(const std::vector<TRTTI*>& classes) {
  for (TRTTI* cls : classes) {
    if (cls->instanceSize < 0) continue;
    for (Ref block : cls->Pool()) {
      TfObject* object = ObjectFromRef(block);
      if (object->refCount >= 0 && object->markCount > 0) object->markCount = 0;
    }
  }
}

// The order in which the condemned objects' destructors run: the strongly
// connected parts of the graph their members make among themselves (found
// by Tarjan's algorithm, without recursion), referrers before what they
// hold, each part in sweep order. Answers indexes into `condemned`.
std::vector<size_t> DestructorOrder(const std::vector<TfObject*>& condemned) {
  const size_t n = condemned.size();
  std::unordered_map<const TfObject*, size_t> indexOf;
  indexOf.reserve(n);
  for (size_t i = 0; i < n; ++i) indexOf.emplace(condemned[i], i);
  // The member edges between condemned objects, as one array per object.
  std::vector<size_t> edgeStart(n + 1, 0), edges;
  for (size_t i = 0; i < n; ++i) {
    TfObject* object = condemned[i];
    for (int32_t m = 0, count = MemberCountOf(object->Class()); m < count; ++m) {
      TfObject* member = ObjectOf(object->Member(m));
      if (member && member->markCount == kCondemned) edges.push_back(indexOf.at(member));
    }
    edgeStart[i + 1] = edges.size();
  }

  constexpr size_t kUnvisited = SIZE_MAX;
  std::vector<size_t> index(n, kUnvisited), low(n, 0);
  std::vector<bool> onStack(n, false);
  std::vector<size_t> stack, parts;      // parts: objects, part after part
  std::vector<size_t> partStart;         // where each part begins in `parts`
  std::vector<std::pair<size_t, size_t>> calls;  // (object, next edge)
  size_t counter = 0;
  for (size_t root = 0; root < n; ++root) {
    if (index[root] != kUnvisited) continue;
    calls.emplace_back(root, edgeStart[root]);
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!calls.empty()) {
      auto& [v, next] = calls.back();
      if (next < edgeStart[v + 1]) {
        size_t w = edges[next++];
        if (index[w] == kUnvisited) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          calls.emplace_back(w, edgeStart[w]);
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      size_t done = v;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
      if (low[done] != index[done]) continue;
      partStart.push_back(parts.size());
      size_t w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        parts.push_back(w);
      } while (w != done);
      std::sort(parts.begin() + static_cast<std::ptrdiff_t>(partStart.back()), parts.end());
    }
  }
  // A part is completed after every part it reaches: the last completed
  // holds the others, so it goes first.
  std::vector<size_t> order;
  order.reserve(n);
  for (size_t p = partStart.size(); p-- > 0;) {
    size_t end = p + 1 < partStart.size() ? partStart[p + 1] : parts.size();
    order.insert(order.end(), parts.begin() + static_cast<std::ptrdiff_t>(partStart[p]),
                 parts.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return order;
}

// Destroys the condemned objects (see the file comment). Answers how many
// were freed.
int32_t DestroyCondemned() {
  CollectionState& state = State();
  std::vector<TfObject*> condemned;
  condemned.swap(state.condemned);

  std::vector<int32_t> pinnedCounts(condemned.size());
  for (size_t i = 0; i < condemned.size(); ++i) pinnedCounts[i] = ++condemned[i]->refCount;
  // A destructor that stores its own object away (its count rose) keeps
  // it and everything it reaches: they are marked at once, so the objects
  // it holds keep their destructors for later (and their texts now). A
  // destructor that stores another condemned object away is caught once
  // all have run.
  bool rescued = false;
  auto rescueRisen = [&](size_t i) {
    if (condemned[i]->refCount > pinnedCounts[i]) {
      MarkObject(condemned[i]);
      MarkNewborns();
      rescued = true;
    }
  };
  bool anyDestructor = false;
  for (TfObject* object : condemned) {
    if (HasDestructor(object->Class())) {
      anyDestructor = true;
      break;
    }
  }
  if (anyDestructor) {
    for (size_t i : DestructorOrder(condemned)) {
      if (condemned[i]->markCount != kCondemned || !HasDestructor(condemned[i]->Class())) continue;
      RunDestructor(condemned[i]);
      rescueRisen(i);
    }
  }
  for (size_t i = 0; i < condemned.size(); ++i)
    if (condemned[i]->markCount == kCondemned) rescueRisen(i);
  // A mark method that failed during a rescue: what it would have kept is
  // not known, so everything is kept (the destructors that ran have run).
  if (state.markingIncomplete)
    for (TfObject* object : condemned) object->markCount = 1;
  for (TfObject* object : condemned) {
    if (object->markCount != kCondemned) Release(TValue::Make(vtObject, RefOfObject(object)));  // unpin
  }
  if (rescued || state.markingIncomplete) ClearMarks(state.sweptClasses);

  int32_t freed = 0;
  for (TfObject* object : condemned) {
    if (object->markCount != kCondemned) continue;
    for (int32_t i = 0, count = MemberCountOf(object->Class()); i < count; ++i) {
      TfObject* member = ObjectOf(object->Member(i));
      if (member && member->markCount == kCondemned) SetNull(object->Member(i));
    }
    ReleaseMembersAndFree(object);
    ++freed;
  }
  for (TfObject* object : condemned)
    if (object->markCount == kCondemned) object->markCount = 0;
  return freed;
}

}  // namespace

namespace collector_detail {
void NoteNewbornDuringCollection(TfObject* object) { State().newborns.push_back(object); }
}  // namespace collector_detail

void MarkObject(TfObject* object) {
  if (!Visit(object)) return;
  State().pending.push_back(object);
  if (g_draining > 0) return;  // the outer call drains the list
  struct Draining {
    Draining() { ++g_draining; }
    ~Draining() { --g_draining; }
  } draining;
  Drain();
}

void MarkValue(const TValue& value) {
  if (TfObject* object = ObjectOf(value)) MarkObject(object);
}

bool& CollectorCheckMode() { return Runtime().collectorCheckMode; }

bool& SweepLogging() { return Runtime().sweepLogging; }

void SetCheckReporter(std::function<void(const std::string& line)> reporter) { CheckReporter() = std::move(reporter); }

int AddCollectorRoots(std::function<void()> markRoots) {
  static int nextId = 0;
  int id = ++nextId;
  RootMarkerTable()[id] = std::move(markRoots);
  return id;
}

void RemoveCollectorRoots(int id) { RootMarkerTable().erase(id); }

bool BeginClassSweep(TRTTI* cls) {
  CollectionState& state = State();
  if (cls->lastSweep == state.sweepNumber) return false;
  cls->lastSweep = state.sweepNumber;
  state.sweptClasses.push_back(cls);
  return true;
}

void SweepObject(TfObject* object) {
  if (CollectorCheckMode()) {
    if (object->refCount < object->markCount - 1 && CheckReporter()) {
      TRTTI* cls = object->Class();
      CheckReporter()(cls->DisplayName() + ":r=" + std::to_string(object->markCount - 1) +
                      ",f=" + std::to_string(object->refCount) + "," + std::to_string(ObjectHandle(object)));
    }
    object->markCount = 0;
  } else if (object->markCount == 0) {
    object->markCount = kCondemned;
    State().condemned.push_back(object);
  } else if (object->markCount > 0) {
    object->markCount = 0;
    ++State().live;
  }
}

CollectionResult Collect(TResource* root, TProcess* rootProcess, bool checkMode) {
  auto started = std::chrono::steady_clock::now();
  CollectionState& state = State();
  state.condemned.clear();
  state.newborns.clear();
  state.sweptClasses.clear();
  state.hasMarkMethod.clear();
  state.lastClass = nullptr;
  state.lastDestructorClass = nullptr;
  state.markingIncomplete = false;
  state.live = 0;
  if (++state.sweepNumber == 0) state.sweepNumber = 1;  // 0 is "never swept"

  CollectorCheckMode() = checkMode;
  collector_detail::g_collecting = true;
  if (root) root->Mark();
  if (rootProcess && !rootProcess->Released) rootProcess->MarkStack();
  MarkRegisteredRoots();
  MarkNewborns();
  collector_detail::g_collecting = false;
  if (root) root->Sweep();

  CollectionResult result;
  if (!checkMode) {
    result.live = state.live;
    if (state.markingIncomplete) {
      // What a failed mark method would have reached is not known: keep all.
      for (TfObject* object : state.condemned) object->markCount = 0;
      state.condemned.clear();
      result.incomplete = true;
    } else {
      result.freed = DestroyCondemned();
    }
  }
  CollectorCheckMode() = false;
  collector_detail::g_allocationsSinceCollection = 0;
  result.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!checkMode) {
    CollectionTotals& totals = Totals();
    ++totals.collections;
    totals.freed += static_cast<uint64_t>(result.freed);
    totals.totalMilliseconds += result.milliseconds;
    totals.longestMilliseconds = std::max(totals.longestMilliseconds, result.milliseconds);
  }
  return result;
}

CollectionTotals& Totals() { return Runtime().collectionTotals; }

}  // namespace vorda
