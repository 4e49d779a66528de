// The set of byte values that may begin a match of a lexical rule. The
// tokenizer tests it before trying a rule, so most rules are skipped with one
// bit test.
#pragma once

#include <cstdint>

namespace vorda::compiler {

class TFirst {
 public:
  // Adds one byte value; answers whether it was new.
  bool Add(uint8_t value) {
    uint32_t& word = words_[value >> 5];
    const uint32_t bit = uint32_t{1} << (value & 31);
    if (word & bit) return false;
    word |= bit;
    return true;
  }

  // Adds every value from low to high inclusive (nothing when high < low).
  void AddRange(uint8_t low, uint8_t high) {
    for (int value = low; value <= high; ++value) Add(static_cast<uint8_t>(value));
  }

  void AddAll() { AddRange(0, 255); }

  bool Contains(uint8_t value) const { return (words_[value >> 5] >> (value & 31)) & 1; }

  // Adds every value of `other`; answers whether any bit was added.
  bool Union(const TFirst& other) {
    bool grew = false;
    for (int i = 0; i < 8; ++i) {
      const uint32_t before = words_[i];
      words_[i] |= other.words_[i];
      grew |= words_[i] != before;
    }
    return grew;
  }

  bool IsSubsetOf(const TFirst& other) const {
    for (int i = 0; i < 8; ++i)
      if (words_[i] & ~other.words_[i]) return false;
    return true;
  }

 private:
  uint32_t words_[8] = {};  // bit (b & 31) of word (b / 32)
};

}  // namespace vorda::compiler
