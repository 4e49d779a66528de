#include "runtime/arithmetic.h"

#include <cmath>
#include <string>

#include "runtime/interpreter.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

using tools::Translate;

[[noreturn]] void DivisionByZero() { RaiseRuntimeError(Translate("Division by zero")); }
[[noreturn]] void FloatDivisionByZero() { RaiseRuntimeError(Translate("Floating point division by zero")); }
[[noreturn]] void FloatOverflow() { RaiseRuntimeError(Translate("Floating point overflow")); }
[[noreturn]] void InvalidFloatOperation() { RaiseRuntimeError(Translate("Invalid floating point operation")); }

bool IsNumber(const TValue& v) { return v.tag == vtInt || v.tag == vtFloat; }
// A number widened to double; an int keeps every bit (it is not rounded to a
// single first), as the inline paths of the interpreter take it.
double NumberOf(const TValue& v) {
  return v.tag == vtInt ? static_cast<double>(v.IntPayload()) : static_cast<double>(v.FloatPayload());
}

// Rounds a result to single precision, raising what the processor's float
// exceptions would: overflow to infinity, NaN from valid operands.
float CheckedSingle(double result, double a, double b) {
  float single = static_cast<float>(result);
  if (std::isnan(single) && !std::isnan(a) && !std::isnan(b)) InvalidFloatOperation();
  if (std::isinf(single) && !std::isinf(a) && !std::isinf(b)) FloatOverflow();
  return single;
}

float FloatOperation(uint32_t op, double a, double b) {
  switch (op) {
    case Op_Add: return CheckedSingle(a + b, a, b);
    case Op_Sub: return CheckedSingle(a - b, a, b);
    case Op_Mul: return CheckedSingle(a * b, a, b);
    default:
      if (b == 0 && !std::isnan(a)) {
        if (a == 0) InvalidFloatOperation();
        FloatDivisionByZero();
      }
      return CheckedSingle(a / b, a, b);
  }
}

// Truncation toward zero to 64 bits, as the mod of floats uses it.
int64_t Truncate64(const TValue& v) {
  if (v.tag == vtInt) return v.IntPayload();
  double d = v.FloatPayload();
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) InvalidFloatOperation();
  return static_cast<int64_t>(d);
}

void NumericArithmetic(uint32_t op, TValue& l, const TValue& r) {
  if (l.tag == vtInt && r.tag == vtInt) {
    int32_t a = l.IntPayload(), b = r.IntPayload();
    switch (op) {
      case Op_Add: l.payload += r.payload; return;
      case Op_Sub: l.payload -= r.payload; return;
      case Op_Mul: l.payload *= r.payload; return;
      case Op_Div:
        if (b == 0) DivisionByZero();
        if (b == -1) {  // also INT_MIN / -1, which wraps
          l.payload = 0u - l.payload;
          return;
        }
        if (a % b == 0) {
          l = TValue::Int(a / b);
        } else {
          l = TValue::Float(static_cast<float>(static_cast<double>(a) / b));
        }
        return;
      default:  // Op_Mod
        if (b == 0) DivisionByZero();
        l = TValue::Int(b == -1 ? 0 : a % b);
        return;
    }
  }
  if (op == Op_Mod) {
    int64_t a = Truncate64(l), b = Truncate64(r);
    if (b == 0) DivisionByZero();
    int64_t remainder = b == -1 ? 0 : a % b;
    l = TValue::Int(static_cast<int32_t>(static_cast<uint32_t>(remainder)));
    return;
  }
  l = TValue::Float(FloatOperation(op, NumberOf(l), NumberOf(r)));
}

// The text of l followed by the text of r (r left out when `withRight` is
// false), built in one buffer: a String's text is appended in place.
std::string JoinedText(const TValue& l, const TValue& r, bool withRight) {
  const std::string* left = StringObjectText(l);
  const std::string* right = withRight ? StringObjectText(r) : nullptr;
  std::string text;
  text.reserve((left ? left->size() : 16) + (right ? right->size() : 16));
  if (left)
    text += *left;
  else
    text += ToText(l);
  if (right)
    text += *right;
  else if (withRight)
    text += ToText(r);
  return text;
}

// Whether v is a String object that nobody but `owners` slots holds: the
// operand slot itself, and in `s = s + x` also the variable about to be
// assigned. Such a String can take the result of `+` in place: no script can
// tell it from the new String the operator would otherwise make.
TfString* SoleStringBody(const TValue& v, int32_t owners) {
  if (v.tag != vtObject || ObjectFromRef(v.payload)->refCount != owners || StringBodiesEscaped()) return nullptr;
  return StringObjectBody(v);
}

// How many slots may hold l for its text to be extended in place: l's own,
// plus `storedInto` when that already holds the same object (the variable
// of `s = s + x`, which the assignment right after overwrites).
int32_t OwnersOfLeft(const TValue& l, const TValue* storedInto) {
  return storedInto && storedInto->tag == vtObject && storedInto->payload == l.payload ? 2 : 1;
}

// A new String of `text` stored into l (releasing an object l held).
void StoreString(TValue& l, std::string&& text) {
  TfObject* string;
  {
    StepCapGuard guard;
    string = NewString(std::move(text));
  }
  if (CurrentProcessReleased()) return;  // l belongs to a process that is gone
  SetObject(l, string);
}

}  // namespace

void Arithmetic(uint32_t op, TValue& l, TValue& r, const TValue* storedInto) {
  switch (l.tag) {
    case vtInt:
    case vtFloat:
      if (IsNumber(r)) {
        NumericArithmetic(op, l, r);
      } else if (r.tag == vtObject) {
        if (op == Op_Add) {
          if (TfString* right = SoleStringBody(r, 1)) {
            // "n" + a String only the stack holds: that String becomes the
            // result, its text prefixed.
            right->text.insert(0, ToText(l));
            l = r;
            r = TValue{};
            return;
          }
          StoreString(l, JoinedText(l, r, true));
        }
        Release(r);
      }
      return;
    case vtObject:
      if (op == Op_Add) {
        bool withRight = r.tag != vtNull && r.tag != vtUnassigned;
        if (TfString* left = SoleStringBody(l, OwnersOfLeft(l, storedInto))) {
          if (withRight) {
            if (const std::string* right = StringObjectText(r))
              left->text += *right;
            else
              left->text += ToText(r);
          }
        } else {
          StoreString(l, JoinedText(l, r, withRight));
        }
      }
      Release(r);
      return;
    default:
      // null and the other non-numbers: r moves into l (negated by `-`).
      Assign(l, &r);
      Release(r);
      if (op == Op_Sub) {
        if (l.tag == vtInt)
          l.payload = 0u - l.payload;
        else if (l.tag == vtFloat)
          l = TValue::Float(-l.FloatPayload());
      }
      return;
  }
}

void AddSubstitute(bool subtract, TValue& t, TValue& v) {
  uint32_t op = subtract ? Op_Sub : Op_Add;
  switch (t.tag) {
    case vtInt:
      if (v.tag == vtInt) {
        t.payload = subtract ? t.payload - v.payload : t.payload + v.payload;
      } else if (v.tag == vtFloat) {
        t = TValue::Float(FloatOperation(op, t.IntPayload(), v.FloatPayload()));
      } else if (v.tag == vtObject) {
        Release(v);
      }
      return;
    case vtFloat:
      if (IsNumber(v)) {
        t = TValue::Float(FloatOperation(op, t.FloatPayload(), NumberOf(v)));
      } else if (v.tag == vtObject) {
        Release(v);
      }
      return;
    case vtObject:
      // No concatenation here: `s += x` leaves a string as it is.
      Release(v);
      return;
    default:
      // Stored, not negated, for `-=` as well.
      Assign(t, &v);
      Release(v);
      return;
  }
}

}  // namespace vorda
