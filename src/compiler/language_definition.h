// The script language as the kernel ships it: the lexical and grammar
// definition lists (the text files under language/, compiled into the
// program), and the OnCreateList handler that gives each grammar rule its
// node class.
#pragma once

#include <string_view>

#include "compiler/gram_rule.h"
#include "compiler/gramlet.h"
#include "compiler/tree_notation.h"

namespace vorda::compiler {

// The definition lists as compiled in.
std::string_view LexicalDefinitionText();
std::string_view GrammarDefinitionText();

// The node class for a grammar name: G_Program for "Program" and so on,
// TResList for "Comment", G_Err for every other name.
void CreateLanguageNode(PResListGetter p);

// The program's gramlet, holding the language's lists and handler.
TGramlet& LanguageGramlet();

// The lexical rule of comment tokens ("COMM"), once the tables are built.
const TLexRule* CommentRule();

}  // namespace vorda::compiler
