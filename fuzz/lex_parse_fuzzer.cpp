// Any byte string as a source text: tokenizing and parsing must neither
// crash nor hang, tokens must lie inside the text before its first NUL, a
// tree must list, and a syntax error must lie inside the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler/parse_tree_listing.h"
#include "compiler/source_parse.h"

using namespace vorda::compiler;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* nul = static_cast<const char*>(std::memchr(text.data(), 0, text.size()));
  const char* end = nul != nullptr ? nul : text.data() + text.size();

  TSourceParse parsed = ParseSource(text);
  const char* previousEnd = text.data();
  for (const TLexElem& token : parsed.tokens->Items()) {
    Check(token.Start() >= previousEnd && token.Start() < token.End() && token.End() <= end);
    previousEnd = token.End();
  }
  if (parsed.Ok()) {
    Check(!ListParseTree(*parsed.tree).empty());
  } else {
    Check(parsed.errorOffset >= 0 && parsed.errorOffset < static_cast<int64_t>(text.size()) + 1);
    Check(!parsed.errorMessage.empty());
  }
  return 0;
}
