// Sine and cosine by whole degrees: two tables of 360 doubles computed once
// in extended precision. Scripts pass angles in degrees; a fraction is
// truncated and any whole number wraps into 0..359.
#pragma once

#include <cstdint>

namespace vorda {

// The table index of a number of degrees: truncated toward zero, then
// wrapped into 0..359 (-90 is 270, 450 is 90).
int32_t DegreeIndex(int32_t degrees);

double SineOfDegrees(int32_t degrees);
double CosineOfDegrees(int32_t degrees);

// The pseudo-angle of (x, y) in degrees, -180 < a <= 180: exact at multiples
// of 45 and linear in the ratio of the smaller coordinate to the larger
// within each octant (not an arc tangent).
double PseudoAngle(double x, double y);

}  // namespace vorda
