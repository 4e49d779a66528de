// Script values and objects. Every datum of the script world is one 8-byte
// `TValue`: a one-byte tag, three padding bytes and a 32-bit payload. The
// layout is part of the compiled code format (`Op_Push` carries a value).
//
// Script objects (`TfObject`) are a 12-byte header (reference count, mark
// count, class) followed by one value per member. Every slot that holds an
// object value holds one count on it; releasing never frees.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/native_object.h"
#include "runtime/symbols.h"
#include "runtime/value_arena.h"

namespace vorda {

class TRTTI;

enum TVType : uint8_t {
  vtNull = 0,
  vtInt = 1,
  vtFloat = 2,
  vtObject = 3,
  vtRef = 4,
  vtNative = 5,
  vtError = 6,
  vtUnassigned = 7,
};

struct TValue {
  uint8_t tag = vtNull;
  uint8_t padding[3] = {0, 0, 0};
  uint32_t payload = 0;

  int32_t IntPayload() const { return static_cast<int32_t>(payload); }
  float FloatPayload() const { return std::bit_cast<float>(payload); }

  // Built as one 64-bit word (tag in the low byte, zero padding, payload in
  // the high half) so that a new value stays in a register; byte-wise stores
  // followed by a whole-value load stall the store buffer on every push.
  static TValue Make(TVType tag, uint32_t payload) {
    return std::bit_cast<TValue>(static_cast<uint64_t>(tag) | static_cast<uint64_t>(payload) << 32);
  }
  static TValue Int(int32_t i) { return Make(vtInt, static_cast<uint32_t>(i)); }
  static TValue Float(float f) { return Make(vtFloat, std::bit_cast<uint32_t>(f)); }
  static TValue Error(int32_t code) { return Make(vtError, static_cast<uint32_t>(code)); }
  static TValue Unassigned(Symbol name) { return Make(vtUnassigned, name); }
  static TValue Native(Handle handle) { return Make(vtNative, handle); }
};
static_assert(sizeof(TValue) == 8, "TValue is part of the code format: exactly 8 bytes");
static_assert(sizeof(TVType) == 1);
static_assert(std::endian::native == std::endian::little, "TValue::Make puts the tag in the low byte");

struct TfObject {
  int32_t refCount;   // -1: a free pool block; 0 or more: live
  int32_t markCount;  // only used while collecting
  Handle cls;         // the object's class

  static constexpr size_t kHeaderSize = 12;

  TValue* Members() { return reinterpret_cast<TValue*>(reinterpret_cast<char*>(this) + kHeaderSize); }
  TValue& Member(int32_t index) { return Members()[index]; }
  TRTTI* Class() const;
};
static_assert(sizeof(TfObject) == TfObject::kHeaderSize);

// An object lives 4 bytes into an 8-aligned block so that its members are
// 8-aligned slots; its reference (and handle) is the block's reference.
inline TfObject* ObjectFromRef(Ref ref) {
  return reinterpret_cast<TfObject*>(static_cast<char*>(RefToPointer(ref)) + 4);
}
inline Ref RefOfObject(const TfObject* object) {
  return PointerToRef(reinterpret_cast<const char*>(object) - 4);
}
inline TValue* SlotFromRef(Ref ref) { return static_cast<TValue*>(RefToPointer(ref)); }

// The object of an object value, else nullptr.
inline TfObject* ObjectOf(const TValue& v) { return v.tag == vtObject ? ObjectFromRef(v.payload) : nullptr; }
// The native object of a native value, else nullptr.
inline NativeObject* NativeOf(const TValue& v) { return v.tag == vtNative ? ResolveHandle(v.payload) : nullptr; }
// The object handle: unique among living objects, what texts show after "@".
inline uint32_t ObjectHandle(const TfObject* object) { return RefOfObject(object); }

// A count that fell to 0 (the block may be reused) or below (raises
// ":negative reference count ").
void CountFellToZero(TfObject* object, const TValue& v);

// The index of an object's block in its class's pool, kept in the four
// bytes of the block before the object.
inline int32_t& PoolIndexOf(TfObject* object) { return *(reinterpret_cast<int32_t*>(object) - 1); }

inline void Retain(const TValue& v) {
  if (v.tag == vtObject) ++ObjectFromRef(v.payload)->refCount;
}

inline void Release(const TValue& v) {
  if (v.tag == vtObject) {
    TfObject* object = ObjectFromRef(v.payload);
    if (--object->refCount <= 0) CountFellToZero(object, v);
  }
}

// Stores null WITHOUT releasing what the slot held: for slots that hold
// nothing counted, or whose count is deliberately dropped (a page's values
// going with the page). To release and then store null, Release first.
inline void SetNull(TValue& slot) { slot = TValue{}; }

// Setters: release the old content, then store.
inline void SetInt(TValue& slot, int32_t i) {
  Release(slot);
  slot = TValue::Int(i);
}
inline void SetFloat(TValue& slot, float f) {
  Release(slot);
  slot = TValue::Float(f);
}
inline void SetError(TValue& slot, int32_t code) {
  Release(slot);
  slot = TValue::Error(code);
}
inline void SetNative(TValue& slot, const NativeObject* native) {
  Release(slot);
  slot = TValue::Native(native ? native->GetHandle() : 0);
}
inline void SetObject(TValue& slot, TfObject* object) {
  Release(slot);
  slot = TValue::Make(vtObject, RefOfObject(object));
  ++object->refCount;
}
// Releases the destination, copies all 8 bytes and retains; no source sets null.
inline void Assign(TValue& destination, const TValue* source) {
  Release(destination);
  if (!source) {
    destination = TValue{};
    return;
  }
  destination = *source;
  Retain(destination);
}

int32_t ToInt(const TValue& v);
float ToFloat(const TValue& v);
bool IsTrue(const TValue& v);
std::string ToText(const TValue& v);
std::string ToLiteral(const TValue& v);
// The difference whose sign and zero-ness the comparisons test; strings and
// objects only compare for equality (their difference is never negative).
float CompareValues(const TValue& left, const TValue& right);

// Float to text: the single widened and shown in the general form, so 0.1
// shows as 0.100000001490116.
std::string FloatToText(float f);
// The general form with 15 significant digits: fixed-point without trailing
// zeros for 0.0001 <= |x| < 1E15, else scientific without "+" or leading
// exponent zeros ("1.5E20", "1E-5").
std::string FormatGeneral(double d);

// A String object's text, or nullptr when the value is not a String object.
const std::string* StringObjectText(const TValue& v);

class TfString;
// A String object's native body, or nullptr when the value is not a String
// object or its `_body` holds no native string.
TfString* StringObjectBody(const TValue& v);

// The process-wide scratch value (an arena slot), target of references that
// have no real target.
TValue& ScratchValue();

}  // namespace vorda
