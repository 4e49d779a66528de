// The kernel's pattern service: Perl-style match ("/re/flags"), substitution
// ("s/re/replacement/flags", with $& and $1..$9 in the replacement) and split
// with a limit, on byte texts (Shift-JIS, never UTF-8), built on PCRE2.
// Compiled expressions are kept in one program-wide cache keyed by the
// expression text, so an expression used in a loop is compiled once.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// A malformed expression, a failed match (such as a run-away backtrack) or a
// question the wrapper cannot answer in its current mode.
class EBRegExpError : public std::runtime_error {
 public:
  explicit EBRegExpError(const std::string& message) : std::runtime_error(message) {}
};

class TBRegExp {
 public:
  TBRegExp() = default;
  virtual ~TBRegExp() = default;
  TBRegExp(const TBRegExp&) = delete;
  TBRegExp& operator=(const TBRegExp&) = delete;

  // "/re/flags" (or "m<d>re<d>flags" with any delimiter d). True on a match;
  // the groups are then readable through Count and Item, and the whole
  // match's byte offsets in `text` through MatchStart and MatchEnd.
  virtual bool Match(std::string_view expression, std::string_view text);

  // "s/re/replacement/flags"; flag g replaces every occurrence. True when
  // something was replaced; `text` is changed only then.
  virtual bool Subst(std::string_view expression, std::string& text);

  // Splits as Perl's split does: limit 0 means no limit with trailing empty
  // pieces removed, a positive limit caps the number of pieces (the last
  // holding the rest), a negative one keeps trailing empty pieces. Captured
  // groups of the expression are returned among the pieces. True when there
  // is at least one piece (an empty text has none).
  virtual bool Split(std::string_view expression, std::string_view text, int limit = 0);

  // Split mode: the number of pieces. Match mode: the number of leading
  // groups (the whole match first) that matched non-empty text.
  int Count() const;
  // Split mode: piece i. Match mode: group i's text, where every earlier
  // group must have matched non-empty text; an unmatched group gives "".
  std::string Item(int index) const;

  size_t MatchStart() const { return matchStart_; }
  size_t MatchEnd() const { return matchEnd_; }

 protected:
  // Forgets the results of the previous call: no mode.
  void Reset();

 private:
  enum class Mode { None, Match, Split };

  Mode mode_ = Mode::None;
  std::vector<std::string> items_;  // match: the groups' texts; split: the pieces
  int groupCount_ = 0;              // match: the expression's parenthesised groups
  int matchedCount_ = 0;            // match: leading groups with non-empty text
  size_t matchStart_ = 0;
  size_t matchEnd_ = 0;
};

// The variant the path helpers use: an empty text answers false at once.
class TBRegExp2 : public TBRegExp {
 public:
  bool Match(std::string_view expression, std::string_view text) override;
  bool Subst(std::string_view expression, std::string& text) override;
  bool Split(std::string_view expression, std::string_view text, int limit = 0) override;
};

TBRegExp& SharedRegExp();
TBRegExp2& SharedPathRegExp();

}  // namespace vorda
