// Cutting a source text into tokens with a lexical table. At each place the
// rule with the longest match wins (the earlier rule on equal length); bytes
// that begin no token are skipped without a message. Tokens are not copied:
// each is two pointers into the source text, which must outlive the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "compiler/lex_rule.h"

namespace vorda::compiler {

// One token: the top-level rule that produced it and its bytes in the source.
class TLexElem {
 public:
  TLexElem(const TLexRule* rule, const char* start, const char* end);
  TLexElem(const TLexElem& other);
  TLexElem& operator=(const TLexElem& other) = default;
  ~TLexElem();

  const TLexRule* Rule() const { return rule_; }
  const char* Start() const { return start_; }
  const char* End() const { return end_; }
  std::string_view Text() const { return {start_, static_cast<size_t>(end_ - start_)}; }

 private:
  const TLexRule* rule_;
  const char* start_;
  const char* end_;
};

// The number of live tokens in the whole program (the statistics line's "gar").
int32_t LiveTokenCount();

// The tokens of one source text, with the parser's two fields.
class TLexList {
 public:
  explicit TLexList(const char* sourceStart) : sourceStart_(sourceStart) {}

  const std::vector<TLexElem>& Items() const { return items_; }
  std::vector<TLexElem>& Items() { return items_; }
  size_t Count() const { return items_.size(); }
  const TLexElem& operator[](size_t i) const { return items_[i]; }

  // The start of the text the tokens point into; offsets are counted from it.
  const char* SourceStart() const { return sourceStart_; }
  int64_t OffsetOf(const TLexElem& token) const { return token.Start() - sourceStart_; }

  // Removes every token produced by `rule` (comments, before parsing).
  void RemoveTokensOf(const TLexRule* rule);

  // Parser state: the index of the next token, and the start of the token
  // most recently accepted (nullptr before any).
  size_t position = 0;
  const char* lastAccepted = nullptr;
  // The furthest token index the parser tried to read (Count() for the end
  // of the text), and the lexical rules (by index) of the tokens it would
  // have taken there: what a syntax error says was expected, and where.
  size_t furthest = 0;
  TFirst expectedAtFurthest;

 private:
  const char* sourceStart_;
  std::vector<TLexElem> items_;
};

// Tokenizes `text` up to its first NUL byte (or its end).
std::unique_ptr<TLexList> Tokenize(const TLexTable& table, std::string_view text);

}  // namespace vorda::compiler
