// Creating and destroying script objects: instances taken from their class's
// pool, String objects, and finalisation (destructor, member release).
#pragma once

#include <string_view>

#include "runtime/value.h"

namespace vorda {

// A new instance of the class, count 0, every member unassigned. Reuses the
// first pool block whose count is 0 or below; a block at exactly 0 holds a
// dead object, which is destroyed first. Raises when the class is not compiled.
TfObject* NewInstance(TRTTI* cls);

// Runs the destructor (if the class has one), releases every member and
// marks the block free, whoever still refers to the object (a page's end,
// the collector's sweep).
void DestroyObject(TfObject* object);
// The same for an object nothing refers to, unless its destructor stored
// `this` somewhere: then the object lives on, untouched after its
// destructor, and the answer is false.
bool FinalizeUnreferenced(TfObject* object);
// The two halves of DestroyObject, for the collector, which runs every
// destructor of a sweep before it frees any of the objects.
void RunDestructor(TfObject* object);
void ReleaseMembersAndFree(TfObject* object);

// A new String object holding `text` (count 0: the caller stores it).
TfObject* NewString(std::string_view text);
// The same, taking over a text built for it (no copy).
TfObject* NewString(std::string&& text);
inline TfObject* NewString(const char* text) { return NewString(std::string_view(text)); }

// The slot of member `name` of an object (looked up by symbol), or nullptr.
TValue* MemberSlot(TfObject* object, std::string_view name);
void SetMember(TfObject* object, std::string_view name, const TValue& value);

}  // namespace vorda
