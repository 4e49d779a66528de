/*
 * Instances live in per-class pools of blocks: NewInstance takes the first reusable block or
 * allocates one, and finalisation (RunDestructor, then ReleaseMembersAndFree) hands the block back
 * through NoteReusable. A refCount of -1 marks a free block. NewString builds String instances on
 * NewInstance and keeps a native string in `_body`; MemberSlot and SetMember reach members by
 * interned name.
 */
#include "runtime/objects.h"

#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/collector.h"
#include "runtime/native_string.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"
#include "runtime/statistics.h"
#include "tools/report/messages.h"
#include "tools/report/system_log.h"

namespace vorda {

using tools::Translate;

TfObject* NewInstance(TRTTI* cls) {
  if (!cls->compiled) {
    RaiseRuntimeError(Translate("Class") + cls->DisplayName() +
                      Translate(tools::Native("はコンパイルが完了していないため、インスタンスを生成できません")));
  }
  if (cls->instanceSize < 0) {
    // Computed on first use: header plus 8 bytes per member name, e.g. 3 names give kHeaderSize +
    // 24; the pool is emptied at the same time.
    cls->instanceSize = static_cast<int32_t>(TfObject::kHeaderSize) + 8 * cls->Members().NameCount();
    cls->Pool().clear();
  }
  ++cls->instancesCreated;

  // The first reusable block in pool order; a new one when there is none.
  TfObject* object = nullptr;
  int32_t index = -1;
  bool reclaimedByCount = false;
  while (!object) {
    index = cls->FirstReusable();
    if (index < 0) {
      void* block = ValueArena::Allocate(4 + static_cast<size_t>(cls->instanceSize));
      ++Stats().blocks;
      index = cls->AppendBlock(PointerToRef(block));
      object = ObjectFromRef(PointerToRef(block));
      object->cls = cls->GetHandle();
      // A new block starts at -1, the count of a free block, the same as one freed by
      // ReleaseMembersAndFree.
      object->refCount = -1;
      PoolIndexOf(object) = index;
      break;
    }
    object = ObjectFromRef(cls->Pool()[index]);
    // Tells NoteAllocation below whether the block held a dead object or a free one.
    reclaimedByCount = object->refCount == 0;
    // A block at exactly 0 still holds an object nothing refers to: finalise
    // it now. A destructor that stores `this` away keeps it alive: that
    // block is in use again, and the next one is tried.
    if (object->refCount == 0 && !FinalizeUnreferenced(object)) {
      // HandOut marks the block as taken, so the next FirstReusable call moves on to another
      // block.
      cls->HandOut(index);
      object = nullptr;
    }
  }

  // Count 0: the caller stores the object to give it its first reference.
  object->refCount = 0;
  object->markCount = 0;
  NoteAllocation(object, !reclaimedByCount);
  cls->HandOut(index);
  object->cls = cls->GetHandle();
  const TRapidStringList& names = cls->Members();
  // The slot count comes from instanceSize; a slot past the member names gets symbol 0.
  int32_t count = (cls->instanceSize - static_cast<int32_t>(TfObject::kHeaderSize)) / 8;
  for (int32_t i = 0; i < count; ++i)
    object->Member(i) = TValue::Unassigned(i < names.NameCount() ? names.SymbolAt(i) : 0);
  return object;
}

void RunDestructor(TfObject* object) {
  TRTTI* cls = object->Class();
  if (TFunction* destructor = cls ? cls->Destructor() : nullptr) {
    try {
      TProcess* process = TProcess::CreateForMethod(object, destructor, "destructor", {});
      Run(process, kDefaultSliceSteps);  // a destructor that suspends is not resumed
      TProcess::Free(process);
    } catch (const ERuntimeError& error) {
      // A runtime error in the destructor is reported, not raised, so the caller still goes on to
      // free the members.
      tools::ReportError(error.what(), nullptr, false);
    }
  }
}

void ReleaseMembersAndFree(TfObject* object) {
  TRTTI* cls = object->Class();
  int32_t count = cls && cls->instanceSize >= 0
                      ? (cls->instanceSize - static_cast<int32_t>(TfObject::kHeaderSize)) / 8
                      : 0;
  for (int32_t i = 0; i < count; ++i) {
    try {
      Release(object->Member(i));
    } catch (const ERuntimeError&) {
      tools::PrintLine("Decref failed at " + cls->Name() + "." + cls->Members().NameAt(i));
      // After the first failed release the remaining members are left unreleased, yet the block is
      // still marked free below.
      break;
    }
  }
  object->refCount = -1;
  if (cls) cls->NoteReusable(PoolIndexOf(object));
}

void DestroyObject(TfObject* object) {
  RunDestructor(object);
  ReleaseMembersAndFree(object);
}

bool FinalizeUnreferenced(TfObject* object) {
  RunDestructor(object);
  // A destructor that stored `this` raised the count above 0: the members stay and the block is
  // not freed.
  if (object->refCount > 0) return false;
  ReleaseMembersAndFree(object);
  return true;
}

TfObject* NewString(std::string_view text) { return NewString(std::string(text)); }

TfObject* NewString(std::string&& text) {
  TRTTI* stringClass = CoreClasses().string;
  if (!stringClass) RaiseRuntimeError(Translate("Class") + "classes.lang.String" + Translate(" is not found."));
  // Creating the instance may finalise a dead string and run its destructor:
  // that nested run must not use up the debugger's step cap.
  StepCapGuard guard;
  TfObject* object = NewInstance(stringClass);
  static int32_t bodyHint = 0;
  int32_t body = stringClass->Members().FindSymbol(Symbols().body, bodyHint);
  if (body < 0) {
    ReportNonFatal(Translate("Variable") + "_body" + Translate(" is not defined."));
    // Without a `_body` member the String is returned with no text, after a non-fatal report.
    return object;
  }
  SetNative(object->Member(body), new TfString(std::move(text)));
  return object;
}

TValue* MemberSlot(TfObject* object, std::string_view name) {
  TRTTI* cls = object->Class();
  if (!cls) return nullptr;
  int32_t hint = 0;
  int32_t index = cls->Members().FindSymbol(Intern(name), hint);
  int32_t count = (cls->instanceSize - static_cast<int32_t>(TfObject::kHeaderSize)) / 8;
  // An index past this instance's slots gives nullptr, the same as an unknown name.
  if (index < 0 || index >= count) return nullptr;
  return &object->Member(index);
}

void SetMember(TfObject* object, std::string_view name, const TValue& value) {
  if (TValue* slot = MemberSlot(object, name)) Assign(*slot, &value);
}

}  // namespace vorda
