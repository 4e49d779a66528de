// A set of small non-negative indexes that answers its lowest member
// quickly: a bit per index, and above it a bit per 64-bit word that is not
// empty, level by level up to a single word. Insert, erase and lowest each
// touch one word per level (four levels cover 16 million indexes), where a
// binary heap would compare and move log2(n) entries scattered in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorda {

class TLowestIndexSet {
 public:
  // Makes room for indexes below `count`; existing members stay.
  void Reserve(int32_t count) {
    size_t needed = static_cast<size_t>(count > 0 ? count : 1);
    size_t level = 0;
    do {
      needed = (needed + 63) / 64;
      if (levels_.size() <= level) {
        // A new top level: one bit for each word of the level below that
        // already holds members.
        levels_.emplace_back(needed, 0);
        if (level > 0) {
          const auto& below = levels_[level - 1];
          for (size_t w = 0; w < below.size(); ++w)
            if (below[w] != 0) levels_[level][w / 64] |= uint64_t{1} << (w % 64);
        }
      } else if (levels_[level].size() < needed) {
        levels_[level].resize(needed, 0);
      }
      ++level;
    } while (needed > 1);
  }

  bool Contains(int32_t index) const {
    auto i = static_cast<size_t>(index);
    return !levels_.empty() && i / 64 < levels_[0].size() && (levels_[0][i / 64] >> (i % 64) & 1);
  }

  // Adds an index below the reserved count.
  void Insert(int32_t index) {
    auto i = static_cast<size_t>(index);
    for (auto& words : levels_) {
      uint64_t& word = words[i / 64];
      bool wasEmpty = word == 0;
      word |= uint64_t{1} << (i % 64);
      if (!wasEmpty) return;  // the levels above already know this word
      i /= 64;
    }
  }

  void Erase(int32_t index) {
    auto i = static_cast<size_t>(index);
    for (auto& words : levels_) {
      uint64_t& word = words[i / 64];
      word &= ~(uint64_t{1} << (i % 64));
      if (word != 0) return;  // the word is still not empty above
      i /= 64;
    }
  }

  // Erases `index`, which must be the lowest member, and answers the new
  // lowest: usually found in the same word without walking the levels.
  int32_t EraseLowest(int32_t index) {
    Erase(index);
    auto i = static_cast<size_t>(index);
    uint64_t rest = levels_[0][i / 64];
    if (rest != 0) return static_cast<int32_t>(i / 64 * 64 + static_cast<size_t>(std::countr_zero(rest)));
    return Lowest();
  }

  // The lowest member, or -1 when the set is empty.
  int32_t Lowest() const {
    if (levels_.empty() || levels_.back()[0] == 0) return -1;
    size_t i = 0;
    for (size_t level = levels_.size(); level-- > 0;)
      i = i * 64 + static_cast<size_t>(std::countr_zero(levels_[level][i]));
    return static_cast<int32_t>(i);
  }

  void Clear() { levels_.clear(); }

 private:
  std::vector<std::vector<uint64_t>> levels_;  // [0]: one bit per index
};

}  // namespace vorda
