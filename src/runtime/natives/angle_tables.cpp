/*
 * Computes the degree tables once on first use, maps any int angle into them, and gives
 * PseudoAngle's octant-linear angle.
 */
#include "runtime/natives/angle_tables.h"

#include <array>
#include <cmath>

namespace vorda {
namespace {

struct AngleTables {
  std::array<double, 360> sine;
  std::array<double, 360> cosine;
  AngleTables() {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int i = 0; i < 360; ++i) {
      long double radians = i / 180.0L * pi;
      sine[i] = static_cast<double>(std::sin(radians));
      cosine[i] = static_cast<double>(std::cos(radians));
    }
  }
};

const AngleTables& Tables() {
  static const AngleTables tables;
  return tables;
}

}  // namespace

int32_t DegreeIndex(int32_t degrees) {
  int64_t i = degrees;  // 64 bits: the negation of the smallest int must not overflow
  // For example, -90 gives 360 - 90 = 270, and -360 gives 360 - 0 = 360, which the final modulo
  // turns into 0.
  if (i < 0) i = 360 - ((-i) % 360);
  return static_cast<int32_t>(i % 360);
}

double SineOfDegrees(int32_t degrees) { return Tables().sine[DegreeIndex(degrees)]; }
double CosineOfDegrees(int32_t degrees) { return Tables().cosine[DegreeIndex(degrees)]; }

double PseudoAngle(double x, double y) {
  // A point at the origin is treated as (1, 0), so it answers about 0.
  if (std::fabs(x) < 0.0001 && std::fabs(y) < 0.0001) x = 1;
  double sign = 1;
  if (y < 0) {
    y = std::fabs(y);
    sign = -1;
  }
  double a;
  // For example, (1, 2) lies above the diagonal, so a = 90 - 1/2 * 45 = 67.5.
  if (x > 0)
    a = x > y ? y / x * 45 : 90 - x / y * 45;
  else
    a = -x > y ? 180 - y / (-x) * 45 : (-x) / y * 45 + 90;
  return a * sign;
}

}  // namespace vorda
