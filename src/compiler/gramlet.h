// The component that holds the language's two definition lists and the
// handler that picks node classes for grammar rules. The tables built from
// them are program-wide: the first Lex of any instance builds them (lexical
// table, then grammar table, with the OnCreateList handler of the most
// recently constructed instance), and every instance shares them afterwards.
#pragma once

#include <memory>
#include <string_view>

#include "compiler/gram_rule.h"
#include "compiler/lex_rule.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler/tree_notation.h"

namespace vorda::compiler {

class TGramlet {
 public:
  TGramlet();
  ~TGramlet();
  TGramlet(const TGramlet&) = delete;
  TGramlet& operator=(const TGramlet&) = delete;

  const TStringList& LexNode() const { return lexNode_; }
  void SetLexNode(const TStringList& lines) { lexNode_ = lines; }
  const TStringList& GramNode() const { return gramNode_; }
  void SetGramNode(const TStringList& lines) { gramNode_ = lines; }

  // Called once per grammar node while the grammar table is built.
  TCrLst OnCreateList;

  // Tokenizes a text up to its first NUL, building the tables on first use.
  // A failed build (a list without its closing line, no handler) raises and
  // leaves no tables, so the next call raises again.
  std::unique_ptr<TLexList> Lex(std::string_view text);
  // Parses a token list made by Lex; nothing when the text does not match.
  TParseTree Parse(TLexList& list, TParseFailure* failure = nullptr);

  // The program-wide tables (built by the first Lex).
  static const TLexTable* ProgramLexTable();
  static const TGramTable* ProgramGramTable();
  // Forgets the program-wide tables, so the next Lex builds them afresh from
  // the lists of the instance that calls it.
  static void DiscardProgramTables();

 private:
  void BuildTables();

  TStringList lexNode_;
  TStringList gramNode_;
};

}  // namespace vorda::compiler
