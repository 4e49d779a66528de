/*
 * Implements the class record TRTTI: its member names, its method list, its instance pool, and the
 * hooks the collector and compile passes call. Each method added takes a holder count. Only a
 * name's first slot is recorded, so declarations replace that slot, while dynamic lookup searches
 * from the end. Instances live in pooled arena blocks; reuse is tracked by a set of reusable
 * indices plus the one block handed out last. Reset empties names, methods, pool and body, and
 * runs before each compile attempt and on destruction.
 */
#include "runtime/classes/class_record.h"

#include "runtime/classes/alias.h"
#include "runtime/collector.h"
#include "runtime/objects.h"
#include "runtime/runtime_context.h"
#include "runtime/runtime_error.h"
#include "runtime/statistics.h"
#include "runtime/value_arena.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

using tools::Translate;

namespace {
ClassCompiler& Compiler() { return Runtime().classCompiler; }
}  // namespace

void SetClassCompiler(ClassCompiler compiler) { Compiler() = std::move(compiler); }

bool& AliasRegistrationEnabled() { return Runtime().aliasRegistration; }

// Each class owns one arena cell holding a value of its own handle. The destructor frees the cell
// with the same size.
TRTTI::TRTTI(std::string className)
    : TResource(NativeKind::Class), valueCell_(static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)))) {
  name = std::move(className);
  *valueCell_ = TValue::Native(GetHandle());
}

TRTTI::~TRTTI() {
  // Reset runs first: it drops the method holders and frees the pool while the class is still
  // whole.
  Reset();
  // The alias entry is removed only when this class made it in RegisterAlias.
  if (aliasRegistered) TAlias::Instance().DeleteAlias(this);
  ValueArena::Free(valueCell_, sizeof(TValue));
}

std::string TRTTI::DisplayName() const { return name + "@" + std::to_string(GetHandle()); }

void TRTTI::RegisterAlias() {
  // A name already taken is left alone, so the first class of a name keeps it. aliasRegistered
  // then records ownership for the destructor.
  if (!AliasRegistrationEnabled() || TAlias::Instance().GetAlias(name)) return;
  TAlias::Instance().AddAlias(name, this);
  aliasRegistered = true;
}

void TRTTI::InitPass(TInitContext& context) {
  // An uncompiled class is reset and handed to the compiler; with no compiler installed, it is
  // marked failed. Each call then adds to exactly one of Failed, Done or Pending.
  if (!compiled) {
    Reset();
    if (Compiler())
      Compiler()(*this);
    else
      failed = true;
  }
  if (failed)
    ++context.Failed;
  else if (compiled)
    ++context.Done;
  else
    ++context.Pending;
}

void TRTTI::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  std::string source = Services().relativeToBase ? Services().relativeToBase(sourcePath) : sourcePath;
  lines.push_back(indent + "<class name=\"" + name + "\" src=\"" + source + "\" category=\"" + category + "\"/>");
}

void TRTTI::ReleaseValues() {
  TResource::ReleaseValues();
  // An instanceSize below 0 means there is no pool (FreePool sets it). Blocks with a negative
  // count are skipped here and in Mark and Sweep.
  if (instanceSize < 0) return;
  for (size_t i = 0; i < pool_.size(); ++i) {
    TfObject* object = ObjectFromRef(pool_[i]);
    if (object->refCount >= 0) DestroyObject(object);
  }
}

void TRTTI::Mark() {
  TResource::Mark();
  // Instances are marked only in collector check mode.
  if (!CollectorCheckMode() || instanceSize < 0) return;
  for (size_t i = 0; i < pool_.size(); ++i) {
    TfObject* object = ObjectFromRef(pool_[i]);
    if (object->refCount >= 0) MarkObject(object);
  }
}

void TRTTI::Sweep() {
  if (SweepLogging()) tools::PrintLine("sweeping " + name);
  // Instances are swept only when BeginClassSweep accepts this class.
  if (instanceSize < 0 || !BeginClassSweep(this)) return;
  for (size_t i = 0; i < pool_.size(); ++i) {
    TfObject* object = ObjectFromRef(pool_[i]);
    if (object->refCount >= 0) SweepObject(object);
  }
}

void TRTTI::CheckRemovable() {
  // The error names the class as name@handle.
  if (LiveInstanceCount() > 0) RaiseRuntimeError(DisplayName() + Translate(": Object still remaining"));
}

bool TRTTI::IsSubclassOf(const TRTTI* other) const {
  // Bounded walk: a chain that loops (which compiling never makes) ends.
  int guard = 0;
  // The walk starts at this class, so a class counts as a subclass of itself. A null other is
  // never matched, because the loop ends before comparing null.
  for (const TRTTI* c = this; c && guard < 100000; c = c->superclass, ++guard)
    if (c == other) return true;
  return false;
}

// Finds or appends a member name. With 3 names present, a new name gets slot 3.
int32_t TRTTI::MemberSlot(std::string_view name) {
  Symbol symbol = Intern(name);
  int32_t hint = 0;
  int32_t slot = members_.FindSymbol(symbol, hint);
  if (slot >= 0) return slot;
  members_.AddSymbol(symbol);
  return members_.NameCount() - 1;
}

bool TRTTI::MemberExists(std::string_view name) const {
  int32_t hint = 0;
  return members_.FindSymbol(Intern(name), hint) >= 0;
}

void TRTTI::InheritMembers() {
  if (!superclass) return;
  // The superclass's names are appended in its order.
  for (int32_t i = 0; i < superclass->members_.NameCount(); ++i) members_.AddSymbol(superclass->members_.SymbolAt(i));
}

void TRTTI::AddMethod(TFunction* method) {
  // try_emplace keeps the first slot of a name. A later method of the same name is listed but does
  // not change MethodSlot or FindMethod.
  firstSlotByName_.try_emplace(method->Name(), static_cast<int32_t>(methods_.size()));
  methods_.push_back(method);
  method->AddHolder();
  constructorKnown_ = destructorKnown_ = false;
}

// Replaces the method in the first slot of its name, for example an inherited method, or appends
// it when the name is new.
void TRTTI::DeclareMethod(TFunction* method) {
  int32_t slot = MethodSlot(method->Name());
  if (slot < 0) {
    AddMethod(method);
    return;
  }
  // The new method gains its holder before the old one drops its holder. Redeclaring the same
  // method therefore never takes its count to zero in between.
  method->AddHolder();
  TFunction* old = methods_[slot];
  methods_[slot] = method;
  old->DropHolder();
  constructorKnown_ = destructorKnown_ = false;
}

void TRTTI::InheritMethods() {
  if (!superclass) return;
  for (TFunction* method : superclass->methods_) AddMethod(method);
}

TFunction* TRTTI::FindMethod(Symbol name) const {
  int32_t slot = MethodSlot(name);
  return slot >= 0 ? methods_[slot] : nullptr;
}

int32_t TRTTI::MethodSlot(Symbol name) const {
  auto found = firstSlotByName_.find(name);
  return found != firstSlotByName_.end() ? found->second : -1;
}

TNormalFunction* TRTTI::FindNormalMethod(Symbol name) const {
  int32_t first = MethodSlot(name);
  if (first < 0) return nullptr;
  // A declaration replaces the first method of its name, so the first is
  // the normal one unless only natives have the name; then look on.
  for (size_t i = static_cast<size_t>(first); i < methods_.size(); ++i)
    if (methods_[i]->Name() == name && !methods_[i]->IsNative()) return static_cast<TNormalFunction*>(methods_[i]);
  return nullptr;
}

int32_t TRTTI::MethodSlotOf(const TFunction* method) const {
  for (size_t i = 0; i < methods_.size(); ++i)
    if (methods_[i] == method) return static_cast<int32_t>(i);
  return -1;
}

TFunction* TRTTI::DynamicLookupByName(Symbol name, uint32_t& hint) const {
  // Searches from the end, so the last method of the name wins (unlike FindMethod, which uses the
  // first). Its index goes to hint: for [a, draw, draw] the answer is index 2.
  for (size_t i = methods_.size(); i-- > 0;) {
    if (methods_[i]->Name() == name) {
      hint = static_cast<uint32_t>(i);
      return methods_[i];
    }
  }
  return nullptr;
}

namespace {
// The last method of the list for which `is` holds, or nullptr.
template <class Predicate>
TFunction* LastMethod(const std::vector<TFunction*>& methods, Predicate is) {
  for (size_t i = methods.size(); i-- > 0;)
    if (is(methods[i])) return methods[i];
  return nullptr;
}
}  // namespace

TFunction* TRTTI::Constructor() {
  // The answer is cached, null included, until AddMethod, DeclareMethod or Reset clears the known
  // flag.
  if (!constructorKnown_) {
    constructor_ = LastMethod(methods_, [](const TFunction* m) { return m->IsConstructor(); });
    constructorKnown_ = true;
  }
  return constructor_;
}

TFunction* TRTTI::Destructor() {
  if (!destructorKnown_) {
    destructor_ = LastMethod(methods_, [](const TFunction* m) { return m->IsDestructor(); });
    destructorKnown_ = true;
  }
  return destructor_;
}

bool TRTTI::BindNative(std::string_view methodName, NativeRoutine routine) {
  // Only the first method of the name is looked at. Binding fails and reports an error when that
  // method is not a TNativeFunction.
  TFunction* method = FindMethod(Intern(methodName));
  if (auto* native = dynamic_cast<TNativeFunction*>(method)) {
    native->routine = routine;
    return true;
  }
  tools::ReportError(Translate("Class") + name + Translate(": native function") + std::string(methodName) +
                         Translate(" is undefined."),
                     nullptr, true);
  return false;
}

int32_t TRTTI::LiveInstanceCount() const {
  // Only blocks with a count above 0 are live; an uncompiled class, or one without a pool, has
  // none.
  if (!compiled || instanceSize < 0) return 0;
  int32_t live = 0;
  for (Ref block : pool_)
    if (ObjectFromRef(block)->refCount > 0) ++live;
  return live;
}

void TRTTI::FreePool() {
  for (Ref block : pool_) {
    // Each block is 4 bytes plus instanceSize, the same size it is freed with.
    ValueArena::Free(RefToPointer(block), 4 + static_cast<size_t>(instanceSize));
    --Stats().blocks;
  }
  pool_.clear();
  reusable_.Clear();
  handedOut_ = -1;
  instanceSize = -1;
}

int32_t TRTTI::FirstReusable() {
  // The block handed out last is reusable again when it was never stored
  // (or stored and dropped to 0 since).
  if (handedOut_ >= 0) {
    if (static_cast<size_t>(handedOut_) < pool_.size() && ObjectFromRef(pool_[handedOut_])->refCount <= 0)
      reusable_.Insert(handedOut_);
    handedOut_ = -1;
  }
  // Answers the lowest reusable index whose count is 0 or below, or -1 when none is left.
  int32_t index = reusable_.Lowest();
  while (index >= 0) {
    if (static_cast<size_t>(index) < pool_.size() && ObjectFromRef(pool_[index])->refCount <= 0) return index;
    index = reusable_.EraseLowest(index);  // its count rose again: no longer reusable
  }
  return -1;
}

void TRTTI::HandOut(int32_t index) {
  if (handedOut_ >= 0 && handedOut_ != index && static_cast<size_t>(handedOut_) < pool_.size()) {
    // An earlier block still waiting for its search: settle it now.
    if (ObjectFromRef(pool_[handedOut_])->refCount <= 0) reusable_.Insert(handedOut_);
  }
  // The handed-out block leaves the set. FirstReusable settles it on its next call, once its count
  // is known.
  reusable_.Erase(index);
  handedOut_ = index;
}

int32_t TRTTI::AppendBlock(Ref block) {
  pool_.push_back(block);
  // The set is grown with the pool, so every block index fits. The new block's index is the old
  // pool size: a pool of 4 answers 4.
  reusable_.Reserve(static_cast<int32_t>(pool_.size()));
  return static_cast<int32_t>(pool_.size()) - 1;
}

void TRTTI::FinalizeDeadInstances() {
  if (instanceSize < 0) return;
  // A destructor may make objects of this class: the pool can grow meanwhile.
  for (size_t i = 0; i < pool_.size(); ++i) {
    TfObject* object = ObjectFromRef(pool_[i]);
    // Only a count of exactly 0 is finalized. pool_.size() is re-read each step, so blocks added
    // meanwhile are visited too.
    if (object->refCount == 0) FinalizeUnreferenced(object);
  }
}

void TRTTI::Reset() {
  compiled = false;
  members_.ClearNames();
  std::vector<TFunction*> methods;
  // The list is swapped out before holders are dropped, so methods_ is already empty while
  // DropHolder runs.
  methods.swap(methods_);
  firstSlotByName_.clear();
  for (TFunction* method : methods) method->DropHolder();
  constructor_ = destructor_ = nullptr;
  constructorKnown_ = destructorKnown_ = false;
  FreePool();
  body_.reset();
}

}  // namespace vorda
