/*
 * Cuts a source text into tokens by trying, at each byte, only the table's candidates for that
 * byte and keeping the longest match. It also counts every live token across the program.
 * RemoveTokensOf filters a list that is already built.
 */
#include "compiler/lexer.h"

#include <algorithm>
#include <cstring>

namespace vorda::compiler {
namespace {
// Raised by both constructors and lowered by the destructor, so copies made as the vector grows
// are counted too.
int32_t liveTokens = 0;
}  // namespace

TLexElem::TLexElem(const TLexRule* rule, const char* start, const char* end)
    : rule_(rule), start_(start), end_(end) {
  ++liveTokens;
}

TLexElem::TLexElem(const TLexElem& other) : rule_(other.rule_), start_(other.start_), end_(other.end_) {
  ++liveTokens;
}

TLexElem::~TLexElem() { --liveTokens; }

int32_t LiveTokenCount() { return liveTokens; }

void TLexList::RemoveTokensOf(const TLexRule* rule) {
  std::erase_if(items_, [rule](const TLexElem& token) { return token.Rule() == rule; });
}

std::unique_ptr<TLexList> Tokenize(const TLexTable& table, std::string_view text) {
  auto list = std::make_unique<TLexList>(text.data());
  const char* at = text.data();
  // Matching stops at the first NUL, because MatchLexRule relies on the text before end holding
  // none.
  const char* nul = static_cast<const char*>(std::memchr(at, 0, text.size()));
  const char* end = nul != nullptr ? nul : at + text.size();
  list->Items().reserve(static_cast<size_t>(end - at) / 4);  // typical source: a token per 3 to 4 bytes
  while (at < end) {
    const TLexRule* best = nullptr;
    const char* bestEnd = at;  // a zero-length match never counts
    for (const TLexRule* candidate : table.CandidatesFor(static_cast<uint8_t>(*at))) {
      const char* matched = MatchLexRule(*candidate, at, end);
      // Only a strictly longer match replaces the best one; candidates come in list order, so the
      // earlier rule wins a tie.
      if (matched != nullptr && matched > bestEnd) {
        best = candidate;
        bestEnd = matched;
      }
    }
    if (best == nullptr) {
      ++at;  // a byte that begins no token is dropped
      continue;
    }
    list->Items().emplace_back(best, at, bestEnd);
    at = bestEnd;
  }
  return list;
}

}  // namespace vorda::compiler
