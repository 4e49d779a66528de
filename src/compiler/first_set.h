// The first set of a rule: the values a match of it can begin with. A
// lexical rule keeps byte values in it, a grammar rule the indexes of the
// lexical rules whose tokens it can take first. The tokenizer's candidate
// rules for each byte come from the lexical sets, and the parser tests a
// grammar rule's set before trying it, so a rule that cannot match at a place
// is never tried there.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorda::compiler {

// A set of small non-negative integers, one bit each. It grows to hold what
// is added; a value past its last word is simply not in it.
class TFirst {
 public:
  // Adds one value; answers whether it was new.
  bool Add(size_t value) {
    const size_t word = value / 64;
    if (word >= words_.size()) words_.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (value % 64);
    if (words_[word] & bit) return false;
    words_[word] |= bit;
    return true;
  }

  // Adds every value from low to high inclusive (nothing when high < low).
  void AddRange(size_t low, size_t high) {
    for (size_t value = low; value <= high; ++value) Add(value);
  }

  void Remove(size_t value) {
    if (value / 64 < words_.size()) words_[value / 64] &= ~(uint64_t{1} << (value % 64));
  }

  bool Contains(size_t value) const {
    const size_t word = value / 64;
    return word < words_.size() && (words_[word] >> (value % 64) & 1);
  }

  // Adds every value of `other`; answers whether any was new.
  bool Union(const TFirst& other) {
    if (words_.size() < other.words_.size()) words_.resize(other.words_.size(), 0);
    bool grew = false;
    for (size_t i = 0; i < other.words_.size(); ++i) {
      const uint64_t before = words_[i];
      words_[i] |= other.words_[i];
      grew |= words_[i] != before;
    }
    return grew;
  }

  bool Empty() const {
    for (uint64_t word : words_)
      if (word != 0) return false;
    return true;
  }

  void Clear() { words_.clear(); }

  // Calls `visit` with every value in the set, smallest first.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (size_t i = 0; i < words_.size(); ++i)
      for (uint64_t word = words_[i]; word != 0; word &= word - 1)
        visit(i * 64 + static_cast<size_t>(std::countr_zero(word)));
  }

  bool IsSubsetOf(const TFirst& other) const {
    for (size_t i = 0; i < words_.size(); ++i) {
      const uint64_t otherWord = i < other.words_.size() ? other.words_[i] : 0;
      if (words_[i] & ~otherWord) return false;
    }
    return true;
  }

 private:
  std::vector<uint64_t> words_;  // value v is bit (v % 64) of word (v / 64)
};

}  // namespace vorda::compiler
