/*
 * Runs the front end for one source: lex with the language gramlet, drop comment tokens, parse,
 * and on failure copy the described error's offset and message.
 */
#include "compiler/source_parse.h"

#include "compiler/language_definition.h"
#include "compiler/syntax_error.h"

namespace vorda::compiler {

TSourceParse ParseSource(std::string_view text) {
  TGramlet& gramlet = LanguageGramlet();
  TSourceParse result;
  result.tokens = gramlet.Lex(text);
  // Comments must go before parsing, as the grammar has no place for them.
  result.tokens->RemoveTokensOf(CommentRule());
  result.tree = gramlet.Parse(*result.tokens, &result.failure);
  if (!result.Ok()) {
    TSyntaxError error = DescribeSyntaxError(*result.tokens, result.failure);
    result.errorOffset = error.offset;
    result.errorMessage = std::move(error.message);
  }
  return result;
}

}  // namespace vorda::compiler
