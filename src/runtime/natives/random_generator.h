// The script world's random numbers: one program-wide 30-bit multiplicative
// congruential generator. A draw multiplies the state by an odd constant
// modulo 2^30; reseeding mixes the seed with a fixed constant. The page hash
// code and the page identification draw from the same generator, and the
// hashtables hash with the same multiplier, so both constants are fixed here
// for the whole program.
#pragma once

#include <cstdint>

namespace vorda {

// The multiplier M (odd, 5 mod 8: an odd state runs through 2^28 states).
inline constexpr uint32_t kRandomMultiplier = 0x2F6B1F35u;
// The initial state C, also mixed into every seed.
inline constexpr uint32_t kRandomConstant = 0x1D2C3B4Fu;
inline constexpr uint32_t kRandomRange = uint32_t(1) << 30;

class TRandomGenerator {
 public:
  // state := (state x M) mod 2^30; answers the new state (below 2^30).
  uint32_t Draw() {
    state_ = (state_ * kRandomMultiplier) & (kRandomRange - 1);
    return state_;
  }
  // state := seed XOR C.
  void Reseed(uint32_t seed) { state_ = seed ^ kRandomConstant; }
  // An integer from 0 to n - 1, every one equally likely; 0 when n <= 0.
  int32_t Below(int32_t n);
  // A float in [0, 1).
  float Fraction();

  uint32_t State() const { return state_; }

 private:
  uint32_t state_ = kRandomConstant;
};

// The program-wide generator.
TRandomGenerator& Random();

}  // namespace vorda
