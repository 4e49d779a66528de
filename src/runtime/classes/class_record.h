// A script class as the runtime sees it (`TRTTI`): its name, superclass,
// member-name list, method list, body code, instance pool and natives. The
// class model that compiles classes from source and keeps them in the
// resource tree builds on this record; here classes can also be made by
// code (tests, hand-assembled programs).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/classes/function.h"
#include "runtime/classes/lowest_index_set.h"
#include "runtime/native_object.h"
#include "runtime/resource.h"
#include "runtime/symbols.h"
#include "runtime/value.h"

namespace vorda {

class TRTTI : public TResource {
 public:
  explicit TRTTI(std::string className);
  // Leaves the alias table if it registered there, and frees everything.
  ~TRTTI() override;

  const char* KindName() const override { return "TRTTI"; }
  static bool MatchesKind(NativeKind k) { return k == NativeKind::Class; }

  const std::string& Name() const { return name; }
  // "Name@handle", used in messages.
  std::string DisplayName() const;

  std::string category;  // the tag's "category" attribute

  // Registers the class in the alias table under its name unless a class of
  // that name is there already (the first class of a name keeps it).
  void RegisterAlias();

  // ---- as a resource ----
  TValue* ValueRef() override { return valueCell_; }
  // Compiles the class when it is not compiled, then counts it as failed,
  // done or pending (waiting for its superclass).
  void InitPass(TInitContext& context) override;
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;
  void ReleaseValues() override;  // destroys every object of the class
  void Mark() override;
  void Sweep() override;
  void CheckRemovable() override;

  // --- inheritance ---
  TRTTI* superclass = nullptr;
  bool IsSubclassOf(const TRTTI* other) const;  // itself or any superclass

  // --- members ---
  TRapidStringList& Members() { return members_; }
  const TRapidStringList& Members() const { return members_; }
  // The slot of a member name, declaring it at the end when new.
  int32_t MemberSlot(std::string_view name);
  bool MemberExists(std::string_view name) const;
  void InheritMembers();  // appends the superclass's names in order

  // --- methods ---
  const std::vector<TFunction*>& Methods() const { return methods_; }
  void AddMethod(TFunction* method);
  // Replaces a method of the same name in its slot, or adds it.
  void DeclareMethod(TFunction* method);
  void InheritMethods();  // appends the superclass's methods in order
  TFunction* FindMethod(Symbol name) const;  // first in list order
  int32_t MethodSlot(Symbol name) const;     // first in list order, or -1
  // The first method of that name that is not native (the one a method
  // declaration's code goes into), or nullptr.
  TNormalFunction* FindNormalMethod(Symbol name) const;
  int32_t MethodSlotOf(const TFunction* method) const;
  // Calls by name: the hinted slot when it holds the name, else the last
  // method of that name (a subclass's own method wins over inherited ones).
  TFunction* DynamicLookup(Symbol name, uint32_t& hint) const {
    if (hint < methods_.size() && methods_[hint]->Name() == name) return methods_[hint];
    return DynamicLookupByName(name, hint);
  }
  TFunction* Constructor();  // the last constructor, cached
  TFunction* Destructor();   // the last destructor, cached
  TFunction* MethodAt(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(methods_.size()) ? methods_[slot] : nullptr;
  }

  // Binds a routine to the native method of that name; when there is none a
  // message box says "Class<name>: native function<method> is undefined.".
  bool BindNative(std::string_view methodName, NativeRoutine routine);

  // --- code ---
  TCompiledInfo* BodyCode() const { return body_.get(); }
  void SetBodyCode(std::unique_ptr<TCompiledInfo> body) { body_ = std::move(body); }

  bool compiled = false;
  bool failed = false;
  bool aliasRegistered = false;
  // A hash of the source text the class was last compiled from (0: none),
  // so that changed sources can be told apart from unchanged ones.
  uint64_t sourceStamp = 0;

  // --- instances ---
  int32_t instanceSize = -1;     // 12 + 8 x members, known from the first instance
  int32_t instancesCreated = 0;
  uint32_t lastSweep = 0;  // the number of the collection that last swept the pool
  // Pool blocks (arena references of object blocks), in creation order.
  std::vector<Ref>& Pool() { return pool_; }
  // Blocks whose count may be 0 or below, smallest pool index first: every
  // block that is reusable is among them or is the block last handed out
  // (each count that falls to 0 puts its block here, and the block handed
  // out goes back in at the next search if it was never stored); blocks
  // whose count rose again are dropped when they come up. So the first
  // reusable block is found without a scan, and it is the block a scan of
  // the pool in order would choose.
  void NoteReusable(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < pool_.size()) reusable_.Insert(index);
  }
  // The pool index of the first reusable block, or -1.
  int32_t FirstReusable();
  // The block at `index` now holds a new object (count 0 until stored).
  // Keeping it out of the set while it is most likely about to be stored
  // spares the set an entry that would only be dropped later.
  void HandOut(int32_t index);
  // Appends a block to the pool; answers its index.
  int32_t AppendBlock(Ref block);
  int32_t LiveInstanceCount() const;

  // The class as a script value (a native value designating the class).
  TValue& ValueCell() { return *valueCell_; }

  // Forgets the compiled state: members, methods, instances and body code.
  void Reset();
  // Destroys the objects of the pool that nothing refers to any more but
  // that still wait for their destructor (their count is 0), so that Reset
  // loses no destructor and no release of what they held.
  void FinalizeDeadInstances();

 private:
  // The search behind a hint that missed.
  TFunction* DynamicLookupByName(Symbol name, uint32_t& hint) const;
  void FreePool();

  TRapidStringList members_;
  std::vector<TFunction*> methods_;
  // The slot of the first method of each name in `methods_`. Compiling a
  // class asks for a name's slot for every declaration and every call, so a
  // search of the list would make compiling a large class quadratic. Only
  // appending adds a name's first slot, replacing a method keeps its name,
  // and nothing else changes the list but Reset, which clears both.
  std::unordered_map<Symbol, int32_t> firstSlotByName_;
  TFunction* constructor_ = nullptr;
  TFunction* destructor_ = nullptr;
  bool constructorKnown_ = false;
  bool destructorKnown_ = false;
  std::unique_ptr<TCompiledInfo> body_;
  std::vector<Ref> pool_;
  TLowestIndexSet reusable_;  // pool indexes noted as reusable
  int32_t handedOut_ = -1;    // the block last handed out, not in reusable_
  TValue* valueCell_;
};

inline TRTTI* TfObject::Class() const { return static_cast<TRTTI*>(ResolveHandle(cls)); }

// Compiles a class from its source (installed by the compiler). Without one
// a class cannot become compiled and its initialisation fails.
using ClassCompiler = std::function<void(TRTTI& cls)>;
void SetClassCompiler(ClassCompiler compiler);

// Class creation from tags registers aliases only while this is on (it is
// off while a page's own resources load).
bool& AliasRegistrationEnabled();

// Alias registration is off while it lives: a page's own classes are found
// through the project's copies.
class AliasRegistrationOff {
 public:
  AliasRegistrationOff() : saved_(AliasRegistrationEnabled()) { AliasRegistrationEnabled() = false; }
  ~AliasRegistrationOff() { AliasRegistrationEnabled() = saved_; }
  AliasRegistrationOff(const AliasRegistrationOff&) = delete;
  AliasRegistrationOff& operator=(const AliasRegistrationOff&) = delete;

 private:
  bool saved_;
};

}  // namespace vorda
