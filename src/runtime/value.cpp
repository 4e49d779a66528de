// Conversions and comparison of script values.
#include "runtime/value.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/native_string.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda {

void CountFellToZero(TfObject* object, const TValue& v) {
  // Its block is now the first reusable one if none before it is.
  if (TRTTI* cls = object->Class()) cls->NoteReusable(PoolIndexOf(object));
  if (object->refCount == -1) RaiseRuntimeError(ToText(v) + tools::Translate(":negative reference count "));
}

int32_t ToInt(const TValue& v) {
  switch (v.tag) {
    case vtInt:
      return v.IntPayload();
    case vtFloat: {
      // Truncation through a 64-bit intermediate, keeping the low 32 bits; a
      // value outside the 64-bit range gives the processor's "indefinite"
      // integer, whose low half is 0.
      double d = v.FloatPayload();
      if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
      return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
    }
    case vtObject:
      return 1;
    default:
      return 0;
  }
}

float ToFloat(const TValue& v) {
  switch (v.tag) {
    case vtInt:
      return static_cast<float>(v.IntPayload());
    case vtFloat:
      return v.FloatPayload();
    default:
      return 0.0f;
  }
}

bool IsTrue(const TValue& v) {
  switch (v.tag) {
    case vtInt:
      return v.payload != 0;
    case vtFloat:
      return v.FloatPayload() != 0.0f && !std::isnan(v.FloatPayload());
    case vtObject:
    case vtNative:
      return true;
    default:
      return false;
  }
}

std::string FloatToText(float f) {
  return FormatGeneral(f);  // widening is exact, so 0.1f shows all its digits
}

std::string FormatGeneral(double d) {
  if (d == 0) return "0";
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  // %G switches to scientific form exactly when the exponent is below -4 or
  // the integer part would need more than 15 digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", d);
  std::string text(buffer);
  size_t e = text.find('E');
  if (e == std::string::npos) return text;
  // "1.5E+20" -> "1.5E20", "1E-05" -> "1E-5".
  std::string mantissa = text.substr(0, e);
  bool negative = text[e + 1] == '-';
  size_t digits = e + 2;
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  return mantissa + "E" + (negative ? "-" : "") + text.substr(digits);
}

namespace {

// The object when v is a String object (exactly the String class), else null.
TfObject* StringObjectOf(const TValue& v) {
  TfObject* object = ObjectOf(v);
  if (!object) return nullptr;
  TRTTI* stringClass = CoreClasses().string;
  return stringClass && object->Class() == stringClass ? object : nullptr;
}

// The native string in the String object's `_body`, or nullptr.
TfString* BodyOfStringObject(TfObject* string) {
  static int32_t bodyHint = 0;
  int32_t body = string->Class()->Members().FindSymbol(Symbols().body, bodyHint);
  if (body < 0) return nullptr;
  const TValue& bodyValue = string->Member(body);
  return bodyValue.tag == vtNative ? ResolveHandleAs<TfString>(bodyValue.payload) : nullptr;
}

}  // namespace

const std::string* StringObjectText(const TValue& v) {
  TfObject* string = StringObjectOf(v);
  if (!string) return nullptr;
  static const std::string empty;
  TfString* native = BodyOfStringObject(string);
  return native ? &native->text : &empty;
}

TfString* StringObjectBody(const TValue& v) {
  TfObject* string = StringObjectOf(v);
  return string ? BodyOfStringObject(string) : nullptr;
}

std::string ToText(const TValue& v) {
  switch (v.tag) {
    case vtNull:
      return "null";
    case vtInt:
      return std::to_string(v.IntPayload());
    case vtFloat:
      return FloatToText(v.FloatPayload());
    case vtObject: {
      if (const std::string* text = StringObjectText(v)) return *text;
      TfObject* object = ObjectFromRef(v.payload);
      TRTTI* cls = object->Class();
      std::string text = cls ? cls->Name() : std::string();
      text += '@';
      text += std::to_string(ObjectHandle(object));
      return text;
    }
    case vtRef:
      return "[" + ToText(*SlotFromRef(v.payload)) + "]";
    case vtNative: {
      NativeObject* native = ResolveHandle(v.payload);
      return native ? native->KindName() : "TObject";
    }
    case vtError:
      return "Error #" + std::to_string(v.IntPayload());
    case vtUnassigned:
      return "Variable" + SymbolName(v.payload);
    default:
      return "";
  }
}

std::string ToLiteral(const TValue& v) {
  if (v.tag == vtObject) {
    if (const std::string* text = StringObjectText(v)) return "\"" + *text + "\"";
    return "objectFromID(" + std::to_string(v.payload) + ")";
  }
  if (v.tag == vtUnassigned) return "";
  return ToText(v);
}

float CompareValues(const TValue& left, const TValue& right) {
  switch (left.tag) {
    case vtNull:
    case vtUnassigned:
      return (right.tag == vtNull || right.tag == vtUnassigned) ? 0.0f : 1.0f;
    case vtInt:
      // The difference is taken in 64 bits so that its sign is right even
      // when it does not fit 32 bits (2147483647 > -1 holds).
      if (right.tag == vtInt) return static_cast<float>(static_cast<int64_t>(left.IntPayload()) - right.IntPayload());
      if (right.tag == vtFloat) return static_cast<float>(left.IntPayload()) - right.FloatPayload();
      return 1.0f;
    case vtFloat:
      if (right.tag == vtInt) return left.FloatPayload() - static_cast<float>(right.IntPayload());
      if (right.tag == vtFloat) return left.FloatPayload() - right.FloatPayload();
      return 1.0f;
    case vtObject:
      if (const std::string* text = StringObjectText(left)) {
        // Two strings compare their texts in place, without making copies.
        if (const std::string* other = StringObjectText(right)) return *text == *other ? 0.0f : 1.0f;
        return *text == ToText(right) ? 0.0f : 1.0f;
      }
      return (right.tag == vtObject && right.payload == left.payload) ? 0.0f : 1.0f;
    default:
      return 1.0f;
  }
}

TValue& ScratchValue() {
  static TValue* scratch = static_cast<TValue*>(ValueArena::Allocate(sizeof(TValue)));
  return *scratch;
}

}  // namespace vorda
