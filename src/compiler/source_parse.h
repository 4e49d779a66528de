// The front end of compiling one source text: tokenize it with the language,
// drop the comment tokens, parse what remains. On a syntax error it tells
// where and what (syntax_error.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/lexer.h"
#include "compiler/parser.h"

namespace vorda::compiler {

struct TSourceParse {
  std::unique_ptr<TLexList> tokens;  // the tree's tokens point into these
  TParseTree tree;                   // nothing on a syntax error
  TParseFailure failure = TParseFailure::None;
  // On a syntax error: where it is (a byte offset in the text) and what it
  // says, "Syntax Error: expected ...".
  int64_t errorOffset = 0;
  std::string errorMessage;

  bool Ok() const { return tree != nullptr; }
};

// Parses `text` (Shift-JIS bytes, up to its first NUL) as a class source. The
// text must outlive the result.
TSourceParse ParseSource(std::string_view text);

}  // namespace vorda::compiler
