// What a syntax error tells the game maker: where the text stopped making
// sense and what could have stood there. The grammar engine leaves the
// furthest token it tried to read and the kinds of token that some rule
// would have taken there; this module says them in words ("a name",
// "an expression", "\";\"") and chooses the place to point at.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/lexer.h"
#include "compiler/parser.h"

namespace vorda::compiler {

struct TSyntaxError {
  // Where to point, as a byte offset in the text: the first token that could
  // not be read; just after the token before it when what is missing is a
  // ";" that belongs at the end of the line above; just after the last token
  // when the text ended too soon.
  int64_t offset = 0;
  // The message (kernel text), for example
  //   Syntax Error: expected an expression before ";"
  //   Syntax Error: expected ";" or an operator at the end of the text
  std::string message;
};

// The error of a parse of `tokens` (made with the language's tables) that
// failed for `failure`.
TSyntaxError DescribeSyntaxError(const TLexList& tokens, TParseFailure failure);

}  // namespace vorda::compiler
