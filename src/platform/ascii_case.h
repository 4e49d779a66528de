// Letter case in the kernel's texts: names, keys and paths compare without
// regard to ASCII letter case; other bytes (Shift-JIS included) compare as
// they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorda::platform {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Three-way comparison ignoring ASCII case, bytes taken as unsigned: the
// order of sorted name lists.
inline int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(LowerAscii(a[i]));
    auto y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Hashing and equality of names ignoring ASCII case, for hash tables keyed
// by name. Both accept any string-like key, so a table of std::string keys
// is searched with a std::string_view without building a string.
struct HashIgnoringAsciiCase {
  using is_transparent = void;
  size_t operator()(std::string_view text) const {
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a over the folded bytes
    for (char c : text) {
      hash ^= static_cast<unsigned char>(LowerAscii(c));
      hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
  }
};

struct EqualToIgnoringAsciiCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualIgnoringAsciiCase(a, b); }
};

// A hash table from names, compared ignoring ASCII case, to values.
template <class Value>
using MapIgnoringAsciiCase = std::unordered_map<std::string, Value, HashIgnoringAsciiCase, EqualToIgnoringAsciiCase>;

}  // namespace vorda::platform
