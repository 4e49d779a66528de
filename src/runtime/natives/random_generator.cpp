#include "runtime/natives/random_generator.h"

#include "runtime/runtime_context.h"

namespace vorda {

int32_t TRandomGenerator::Below(int32_t n) {
  if (n <= 0) return 0;
  auto range = static_cast<uint32_t>(n);
  // Draws fall into n equal bands of width c; the rest at the top is drawn
  // again. Above 2^30 there are fewer draws than results: each draw is one.
  uint32_t c = kRandomRange / range;
  if (c == 0) c = 1;
  uint32_t q = 0;
  // A state stuck on a fixed point of the multiplication would be rejected
  // for ever; a healthy state is rejected 64 times in a row with a chance
  // below 2^-64.
  for (int attempt = 0; attempt < 64; ++attempt) {
    q = Draw() / c;
    if (q < range) return static_cast<int32_t>(q);
  }
  return static_cast<int32_t>(q % range);
}

float TRandomGenerator::Fraction() {
  // Rounded to single precision, the largest draws would give 1.0.
  constexpr float kBelowOne = 0.99999994f;  // the largest single below 1
  float f = static_cast<float>(static_cast<double>(Draw()) / kRandomRange);
  return f < 1.0f ? f : kBelowOne;
}

TRandomGenerator& Random() { return Runtime().random; }

}  // namespace vorda
