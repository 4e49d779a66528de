/*
 * Builds the lexical and grammar tables once per process and serves every instance's Lex and Parse
 * from them. BuildTables makes the lexical table first, because the grammar table links its token
 * nodes to its rules, and stores both only after both constructors succeed. currentGramlet marks
 * the newest instance, whose handler picks node classes.
 */
#include "compiler/gramlet.h"

namespace vorda::compiler {
namespace {

struct TProgramTables {
  std::unique_ptr<TLexTable> lex;
  std::unique_ptr<TGramTable> gram;
};

TProgramTables& Tables() {
  static TProgramTables tables;
  return tables;
}

// The grammar reader calls the handler of the most recently constructed
// instance.
TGramlet* currentGramlet = nullptr;

}  // namespace

TGramlet::TGramlet() { currentGramlet = this; }

TGramlet::~TGramlet() {
  // An older instance's destruction leaves a newer current instance in place.
  if (currentGramlet == this) currentGramlet = nullptr;
}

void TGramlet::BuildTables() {
  TProgramTables& tables = Tables();
  if (tables.gram != nullptr) return;
  auto lex = std::make_unique<TLexTable>(lexNode_);
  // With the most recent instance gone, the building instance's handler serves.
  const TCrLst& handler = currentGramlet != nullptr ? currentGramlet->OnCreateList : OnCreateList;
  auto gram = std::make_unique<TGramTable>(gramNode_, *lex, handler);
  tables.lex = std::move(lex);
  tables.gram = std::move(gram);
}

std::unique_ptr<TLexList> TGramlet::Lex(std::string_view text) {
  BuildTables();
  return Tokenize(*Tables().lex, text);
}

TParseTree TGramlet::Parse(TLexList& list, TParseFailure* failure) {
  BuildTables();
  return compiler::Parse(*Tables().gram, list, failure);
}

const TLexTable* TGramlet::ProgramLexTable() { return Tables().lex.get(); }

const TGramTable* TGramlet::ProgramGramTable() { return Tables().gram.get(); }

void TGramlet::DiscardProgramTables() {
  // The grammar goes first, since its token nodes point into the lexical table.
  Tables().gram.reset();
  Tables().lex.reset();
}

}  // namespace vorda::compiler
