// Number natives of the root class: the random generator, sine and cosine by
// table, the pseudo-angle, distance, truncation, floor, square root, and
// reading a number from text.
#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/natives/angle_tables.h"
#include "runtime/natives/core_natives.h"
#include "runtime/native_interface.h"
#include "runtime/natives/random_generator.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"

namespace vorda::natives {
namespace {

// Truncation toward zero through 64 bits, keeping the low 32 bits; values
// outside the 64-bit range (and NaN) give 0, as the float conversion does.
int64_t Truncate64(double x) {
  if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(x);
}
int32_t Low32(int64_t i) { return static_cast<int32_t>(static_cast<uint32_t>(i)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RaiseOutOfRange(std::string_view text) {
  RaiseRuntimeError(std::string(text) + tools::Translate(" is out of range."));
}

// The texts "-?[0-9]*\.[0-9]+" (a float) and "-?[0-9]+" (an int), anchored
// at both ends; like the pattern's "$", the end may be one final newline.
// Answers false for any other text.
bool ReadNumber(std::string_view text, TValue& out) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::string_view digits = text;
  bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  auto allDigits = [](std::string_view s) {
    for (char c : s)
      if (!IsDigit(c)) return false;
    return true;
  };
  if (!allDigits(whole) || !allDigits(fraction)) return false;

  if (point != std::string_view::npos) {
    if (fraction.empty()) return false;  // "1." is not a number
    double d = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
      // Too small reads as zero; too large cannot be a single.
      if (whole.find_first_not_of('0') != std::string_view::npos) RaiseOutOfRange(text);
      d = negative ? -0.0 : 0.0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
      return false;
    }
    if (std::fabs(d) > FLT_MAX) RaiseOutOfRange(text);
    out = TValue::Float(static_cast<float>(d));
    return true;
  }

  if (whole.empty()) return false;
  int64_t value = 0;
  for (char c : whole) {
    value = value * 10 + (c - '0');
    if (value > int64_t(1) << 31) RaiseOutOfRange(text);
  }
  if (negative) value = -value;
  if (value > INT32_MAX) RaiseOutOfRange(text);
  out = TValue::Int(static_cast<int32_t>(value));
  return true;
}

}  // namespace

void Randomize(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  Random().Reseed(static_cast<uint32_t>(AsInt(Arg(p, 1))) & 0xFFFFFFu);
}

void Rnd(TValue* p, int32_t argc, int32_t) {
  if (argc < 1)
    SetFloat(*p, Random().Fraction());
  else
    SetInt(*p, Random().Below(AsInt(Arg(p, 1))));
}

void Sin(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetFloat(*p, static_cast<float>(SineOfDegrees(AsInt(Arg(p, 1)))));
}

void Cos(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetFloat(*p, static_cast<float>(CosineOfDegrees(AsInt(Arg(p, 1)))));
}

void Angle(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  SetFloat(*p, static_cast<float>(PseudoAngle(AsFloat(Arg(p, 1)), AsFloat(Arg(p, 2)))));
}

void Dist(TValue* p, int32_t argc, int32_t) {
  if (argc < 2) return;
  double x = AsFloat(Arg(p, 1));
  double y = AsFloat(Arg(p, 2));
  SetFloat(*p, static_cast<float>(std::sqrt(x * x + y * y)));
}

void Trunc(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetInt(*p, Low32(Truncate64(AsFloat(Arg(p, 1)))));
}

void Floor(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  double x = AsFloat(Arg(p, 1));
  int64_t t = Truncate64(x);
  SetInt(*p, Low32(x - static_cast<double>(t) >= 0 ? t : t - 1));
}

void Sqrt(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  float x = AsFloat(Arg(p, 1));
  if (x >= 0)
    SetFloat(*p, std::sqrt(x));
  else
    SetResultNull(p);
}

void ValueOf(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TValue number;
  if (ReadNumber(ToText(Arg(p, 1)), number)) {
    Release(*p);
    *p = number;
  } else {
    SetResultNull(p);
  }
}

}  // namespace vorda::natives
