// Perl-style expressions on PCRE2 (8-bit code units, no UTF: texts are bytes).
#include "resources/regexp.h"

#include "resources/resources_context.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "tools/report/messages.h"

namespace vorda {
namespace {

// One piece of a replacement: literal text, or the text of a group.
struct ReplacementPart {
  std::string literal;
  int group = -1;  // -1: the literal
};

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// A parsed and compiled expression, shared by every user of the same text.
struct CompiledExpression {
  std::unique_ptr<pcre2_code, CodeDeleter> code;
  bool substitution = false;
  bool global = false;
  uint32_t options = 0;
  std::string pattern;
  std::vector<ReplacementPart> replacement;
  uint32_t groups = 0;
};
using CompiledPtr = std::shared_ptr<const CompiledExpression>;

[[noreturn]] void Fail(std::string_view message) { throw EBRegExpError(tools::Translate(message)); }

std::string LibraryMessage(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "regular expression error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

// Reads up to the next unescaped delimiter; a backslash keeps the byte after
// it (both go into the section as written). Answers the position after the
// delimiter.
size_t ReadSection(std::string_view expression, size_t pos, char delimiter, std::string& section) {
  while (pos < expression.size() && expression[pos] != delimiter) {
    if (expression[pos] == '\\' && pos + 1 < expression.size()) section += expression[pos++];
    section += expression[pos++];
  }
  if (pos >= expression.size()) Fail("unterminated regular expression");
  return pos + 1;
}

// Perl's replacement text: $& (or $0) is the whole match, $1..$9 (or ${n})
// a group,
// and a backslash takes the next byte literally (\n, \r and \t name
// controls).
std::vector<ReplacementPart> ParseReplacement(std::string_view text) {
  std::vector<ReplacementPart> parts;
  auto literal = [&]() -> std::string& {
    if (parts.empty() || parts.back().group >= 0) parts.push_back({});
    return parts.back().literal;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      literal() += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '&') {
      parts.push_back({"", 0});
      ++i;
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      parts.push_back({"", text[i + 1] - '0'});
      ++i;
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
      size_t close = text.find('}', i + 2);
      std::string_view digits = close == std::string_view::npos ? "" : text.substr(i + 2, close - i - 2);
      bool numeric = !digits.empty() && digits.size() <= 4 &&
                     digits.find_first_not_of("0123456789") == std::string_view::npos;
      if (!numeric) {
        literal() += c;
        continue;
      }
      parts.push_back({"", std::stoi(std::string(digits))});
      i = close;
    } else {
      literal() += c;
    }
  }
  return parts;
}

CompiledPtr Compile(std::string_view expression) {
  auto compiled = std::make_shared<CompiledExpression>();
  size_t pos = 0;
  if (!expression.empty() && (expression[0] == 's' || expression[0] == 'm')) {
    compiled->substitution = expression[0] == 's';
    pos = 1;
  }
  if (pos >= expression.size()) Fail("missing regular expression");
  char delimiter = expression[pos];
  unsigned char d = static_cast<unsigned char>(delimiter);
  if (std::isalnum(d) || std::isspace(d) || delimiter == '\\')
    Fail("regular expression not enclosed in delimiters");
  pos = ReadSection(expression, pos + 1, delimiter, compiled->pattern);
  if (compiled->substitution) {
    std::string replacement;
    pos = ReadSection(expression, pos, delimiter, replacement);
    compiled->replacement = ParseReplacement(replacement);
  }

  uint32_t& options = compiled->options;
  for (char flag : expression.substr(pos)) {
    switch (flag) {
      case 'i': options |= PCRE2_CASELESS; break;
      case 'm': options |= PCRE2_MULTILINE; break;
      case 's': options |= PCRE2_DOTALL; break;
      case 'x': options |= PCRE2_EXTENDED; break;
      case 'g': compiled->global = true; break;
      default: Fail("unknown regular expression flag");
    }
  }

  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled->pattern.data()),
                                   compiled->pattern.size(), options, &error, &errorOffset, nullptr);
  if (!code) throw EBRegExpError(LibraryMessage(error));
  compiled->code.reset(code);
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT support the interpreter serves
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &compiled->groups);
  return compiled;
}

// The program-wide cache. Scripts can build expressions from their own
// texts, so the cache is emptied when it grows past a bound; users hold their
// entry through a shared pointer meanwhile.
CompiledPtr Lookup(std::string_view expression) {
  constexpr size_t kMaxEntries = 1024;
  static std::mutex mutex;
  static std::unordered_map<std::string, CompiledPtr> cache;
  std::lock_guard lock(mutex);
  std::string key(expression);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  CompiledPtr compiled = Compile(expression);
  if (cache.size() >= kMaxEntries) cache.clear();
  cache.emplace(std::move(key), compiled);
  return compiled;
}

// A match over one subject: runs the expression and gives the groups.
class Matcher {
 public:
  Matcher(const CompiledExpression& compiled, std::string_view text)
      : compiled_(compiled),
        subject_(reinterpret_cast<PCRE2_SPTR>(text.data() ? text.data() : "")),
        length_(text.size()),
        data_(pcre2_match_data_create_from_pattern(compiled.code.get(), nullptr)) {
    if (!data_) throw std::bad_alloc();
  }

  // True on a match at or after `offset`; failures of the library raise.
  bool Find(size_t offset, uint32_t options) {
    int rc = pcre2_match(compiled_.code.get(), subject_, length_, offset, options, data_.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw EBRegExpError(LibraryMessage(rc));
    return true;
  }

  bool GroupMatched(uint32_t group) const {
    return group <= compiled_.groups && Ovector()[2 * group] != PCRE2_UNSET;
  }
  size_t Start(uint32_t group = 0) const { return Ovector()[2 * group]; }
  size_t End(uint32_t group = 0) const { return Ovector()[2 * group + 1]; }
  // The text of a group; "" for one that did not take part in the match.
  std::string_view Group(uint32_t group) const {
    if (!GroupMatched(group) || End(group) < Start(group)) return {};
    return Text(Start(group), End(group));
  }
  std::string_view Text(size_t from, size_t to) const {
    return {reinterpret_cast<const char*>(subject_) + from, to - from};
  }
  size_t Length() const { return length_; }

 private:
  const PCRE2_SIZE* Ovector() const { return pcre2_get_ovector_pointer(data_.get()); }

  const CompiledExpression& compiled_;
  PCRE2_SPTR subject_;
  size_t length_;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
};

}  // namespace

void TBRegExp::Reset() {
  mode_ = Mode::None;
  items_.clear();
}

bool TBRegExp::Match(std::string_view expression, std::string_view text) {
  Reset();
  CompiledPtr compiled = Lookup(expression);
  if (compiled->substitution) Fail("substitution where a match expression is expected");
  Matcher matcher(*compiled, text);
  if (!matcher.Find(0, 0)) return false;

  groupCount_ = static_cast<int>(compiled->groups);
  matchedCount_ = 0;
  for (uint32_t group = 0; group <= compiled->groups; ++group) {
    items_.emplace_back(matcher.Group(group));
    if (matchedCount_ == static_cast<int>(group) && !items_.back().empty()) ++matchedCount_;
  }
  matchStart_ = matcher.Start();
  matchEnd_ = matcher.End();
  mode_ = Mode::Match;
  return true;
}

bool TBRegExp::Subst(std::string_view expression, std::string& text) {
  Reset();
  CompiledPtr compiled = Lookup(expression);
  if (!compiled->substitution) Fail("match expression where a substitution is expected");
  Matcher matcher(*compiled, text);

  std::string result;
  size_t copied = 0;  // the subject up to here is in the result
  size_t offset = 0;
  uint32_t options = 0;
  bool replaced = false;
  while (offset <= matcher.Length()) {
    if (!matcher.Find(offset, options)) {
      if (options == 0 || offset >= matcher.Length()) break;
      // No non-empty match where an empty one was found: move on one byte.
      ++offset;
      options = 0;
      continue;
    }
    size_t start = std::max(matcher.Start(), copied);
    result.append(matcher.Text(copied, start));
    for (const ReplacementPart& part : compiled->replacement)
      result.append(part.group < 0 ? std::string_view(part.literal) : matcher.Group(part.group));
    copied = std::max(matcher.End(), start);
    replaced = true;
    if (!compiled->global) break;
    // After an empty match, look for a non-empty one at the same place
    // before moving on, as Perl does.
    offset = matcher.End();
    options = matcher.Start() == matcher.End() ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
  }
  if (!replaced) return false;
  result.append(matcher.Text(copied, matcher.Length()));
  text = std::move(result);
  return true;
}

bool TBRegExp::Split(std::string_view expression, std::string_view text, int limit) {
  Reset();
  CompiledPtr compiled = Lookup(expression);
  if (compiled->substitution) Fail("substitution where a match expression is expected");
  // As in Perl, splitting on a lone ^ means at every line start.
  if (compiled->pattern == "^" && !(compiled->options & PCRE2_MULTILINE)) compiled = Lookup(std::string(expression) + "m");
  Matcher matcher(*compiled, text);

  // A separator may be empty but never at the start of the rest: an empty
  // match there would give an empty leading piece and no progress.
  size_t rest = 0;
  int piecesLeft = limit;
  while (rest < matcher.Length() && (limit <= 0 || --piecesLeft > 0)) {
    if (!matcher.Find(rest, PCRE2_NOTEMPTY_ATSTART)) break;
    size_t start = std::max(matcher.Start(), rest);
    if (matcher.End() <= rest) break;
    items_.emplace_back(matcher.Text(rest, start));
    for (uint32_t group = 1; group <= compiled->groups; ++group) items_.emplace_back(matcher.Group(group));
    rest = matcher.End();
  }
  if (rest < matcher.Length() || (!items_.empty() && limit != 0)) {
    items_.emplace_back(matcher.Text(rest, matcher.Length()));
  } else if (limit == 0) {
    while (!items_.empty() && items_.back().empty()) items_.pop_back();
  }
  mode_ = Mode::Split;
  return !items_.empty();
}

int TBRegExp::Count() const {
  switch (mode_) {
    case Mode::Split: return static_cast<int>(items_.size());
    case Mode::Match: return matchedCount_;
    case Mode::None: break;
  }
  Fail("no count now");
}

std::string TBRegExp::Item(int index) const {
  switch (mode_) {
    case Mode::Split:
      if (index < 0 || index >= static_cast<int>(items_.size())) Fail("index out of range");
      return items_[index];
    case Mode::Match:
      if (index < 0 || index > matchedCount_ || index > groupCount_) Fail("index out of range");
      return items_[index];
    case Mode::None: break;
  }
  Fail("no strings now");
}

// An empty text also forgets the previous results, so that a false answer
// never leaves the groups or pieces of an earlier call readable.
bool TBRegExp2::Match(std::string_view expression, std::string_view text) {
  if (!text.empty()) return TBRegExp::Match(expression, text);
  Reset();
  return false;
}

bool TBRegExp2::Subst(std::string_view expression, std::string& text) {
  if (!text.empty()) return TBRegExp::Subst(expression, text);
  Reset();
  return false;
}

bool TBRegExp2::Split(std::string_view expression, std::string_view text, int limit) {
  if (!text.empty()) return TBRegExp::Split(expression, text, limit);
  Reset();
  return false;
}

TBRegExp& SharedRegExp() { return Resources().sharedRegExp; }

TBRegExp2& SharedPathRegExp() { return Resources().sharedPathRegExp; }

}  // namespace vorda
