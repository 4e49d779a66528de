#include "compiler/source_parse.h"

#include "compiler/language_definition.h"

namespace vorda::compiler {

TSourceParse ParseSource(std::string_view text) {
  TGramlet& gramlet = LanguageGramlet();
  TSourceParse result;
  result.tokens = gramlet.Lex(text);
  result.tokens->RemoveTokensOf(CommentRule());
  result.tree = gramlet.Parse(*result.tokens, &result.failure);
  if (!result.Ok() && result.tokens->lastAccepted != nullptr)
    result.errorOffset = result.tokens->lastAccepted - text.data();
  return result;
}

}  // namespace vorda::compiler
