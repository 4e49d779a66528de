/*
 * Ties the compiled-in lexical and grammar lists to one shared gramlet and picks each parse node's
 * class by its grammar name. LanguageGramlet builds the gramlet on first use from the split list
 * texts and installs CreateLanguageNode as OnCreateList. From then on, every node the parser
 * creates is made through the NodeClasses table.
 */
#include "compiler/language_definition.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "compiler/parse_nodes.h"

namespace vorda::compiler {

// Generated at build time from language/lexical.txt and language/grammar.txt.
extern const char kLexicalDefinition[];
extern const size_t kLexicalDefinitionSize;
extern const char kGrammarDefinition[];
extern const size_t kGrammarDefinitionSize;

// The view takes exactly the stored size, so it never depends on a terminating NUL.
std::string_view LexicalDefinitionText() { return {kLexicalDefinition, kLexicalDefinitionSize}; }

std::string_view GrammarDefinitionText() { return {kGrammarDefinition, kGrammarDefinitionSize}; }

namespace {

using TNodeFactory = std::unique_ptr<TResultList> (*)();

template <class Node>
std::unique_ptr<TResultList> Make() {
  return std::make_unique<Node>();
}

const std::unordered_map<std::string_view, TNodeFactory>& NodeClasses() {
  // This is built once, on the first call; the keys view string literals, which live for the whole
  // program, so they never dangle.
  static const std::unordered_map<std::string_view, TNodeFactory> classes = {
      {"Program", Make<G_Program>},   {"Extends", Make<G_Extends>},
      {"Sentence", Make<G_Sentence>}, {"ExprS", Make<G_ExprS>},
      {"Expr", Make<G_Expr>},         {"RVal", Make<G_RVal>},
      {"OrEx", Make<G_OrEx>},         {"AndEx", Make<G_AndEx>},
      {"CompEx", Make<G_CompEx>},     {"IsEx", Make<G_IsEx>},
      {"ASEx", Make<G_ASEx>},         {"IncEx", Make<G_IncEx>},
      {"MDEx", Make<G_MDEx>},         {"Una", Make<G_Una>},
      {"Par", Make<G_Par>},           {"Const", Make<G_Const>},
      {"This", Make<G_This>},         {"NewObj", Make<G_NewObj>},
      {"ResourceVal", Make<G_ResourceVal>}, {"LVal", Make<G_LVal>},
      {"LValE", Make<G_LValE>},       {"ArgList", Make<G_ArgList>},
      {"Block", Make<G_Block>},       {"While", Make<G_While>},
      {"For", Make<G_For>},           {"Forin", Make<G_Forin>},
      {"If", Make<G_If>},             {"Break", Make<G_Break>},
      {"Return", Make<G_Return>},     {"FuncDecl", Make<G_FuncDecl>},
      {"NativeDecl", Make<G_NativeDecl>}, {"VArgList", Make<G_VArgList>},
      {"VarBlock", Make<G_VarBlock>}, {"VarDecl", Make<G_VarDecl>},
      {"Comment", Make<TResList>},
  };
  return classes;
}

}  // namespace

void CreateLanguageNode(PResListGetter p) {
  const auto& classes = NodeClasses();
  auto found = classes.find(p->name);
  // Each lookup calls the factory anew, so every node gets its own object, and p->object is always
  // filled.
  p->object = found != classes.end() ? found->second() : Make<G_Err>();
}

TGramlet& LanguageGramlet() {
  static TGramlet gramlet;
  // The lambda runs once, during the static's initialisation, which the language makes
  // thread-safe; later calls return the gramlet already built.
  static const bool initialised = [] {
    gramlet.SetLexNode(SplitLines(LexicalDefinitionText()));
    gramlet.SetGramNode(SplitLines(GrammarDefinitionText()));
    gramlet.OnCreateList = CreateLanguageNode;
    return true;
  }();
  (void)initialised;
  return gramlet;
}

const TLexRule* CommentRule() {
  const TLexTable* table = TGramlet::ProgramLexTable();
  return table != nullptr ? table->FindTopLevel("COMM") : nullptr;
}

}  // namespace vorda::compiler
