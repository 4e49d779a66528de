// Reading definition lists: the reader's messages, a list without its
// closing line, the handler that chooses node classes.
#include <gtest/gtest.h>

#include "compiler/gram_rule.h"
#include "compiler/lex_rule.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler_test_support.h"

namespace vorda::compiler {
namespace {

using test::MessageBoxes;
using test::Pairs;
using test::TokenPairs;

TEST(TreeNotationTest, TrailingSpaceIsReportedAndStaysPartOfTheLiteral) {
  MessageBoxes boxes;
  const TStringList lines = {"Lexical", " 'ab ", " 'ab", "@"};
  TLexTable table(lines);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "Wanring: extra space in  'ab ");
  EXPECT_EQ(Pairs(*Tokenize(table, "ab ab")), (TokenPairs{{"ab ", "ab "}, {"ab", "ab"}}));
}

TEST(TreeNotationTest, RangeWithAMissingBoundIsReportedAndMatchesNothing) {
  MessageBoxes boxes;
  const TStringList lines = {"Lexical", " -R", "  'a", "  z", " 'q", "@"};
  TLexTable table(lines);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "バグ発生:Please Put '' or $ at the first letters of each children");
  EXPECT_EQ(Pairs(*Tokenize(table, "a z q")), (TokenPairs{{"q", "q"}}));
}

TEST(TreeNotationTest, HexLiteralsAndHexBoundsGiveByteValues) {
  MessageBoxes boxes;
  const TStringList lines = {"Lexical", " $41", " -low", "  $61", "  $63", "@"};
  TLexTable table(lines);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Pairs(*Tokenize(table, "AbdA")), (TokenPairs{{"A", "A"}, {"low", "b"}, {"A", "A"}}));
}

TEST(TreeNotationTest, ListWithoutClosingLineFailsWithAnIndexError) {
  EXPECT_THROW(TLexTable(TStringList{"Lexical", " 'a", " 'b"}), EListIndexError);
  const TLexTable lex(TStringList{"Lexical", " 'a", "@"});
  auto handler = [](PResListGetter p) { p->object = std::make_unique<TResultList>(); };
  EXPECT_THROW(TGramTable(TStringList{"Grammar", " S", "  'a"}, lex, handler), EListIndexError);
}

TEST(TreeNotationTest, LinesAfterTheClosingLineAreNeverRead) {
  const TLexTable table(TStringList{"Lexical", " 'a", "@", " 'b"});
  EXPECT_EQ(Pairs(*Tokenize(table, "ab")), (TokenPairs{{"a", "a"}}));
}

TEST(TreeNotationTest, GrammarWithoutHandlerCannotBeBuilt) {
  const TLexTable lex(TStringList{"Lexical", " 'a", "@"});
  try {
    TGramTable(TStringList{"Grammar", " S", "  'a", "@"}, lex, TCrLst());
    FAIL() << "built without a handler";
  } catch (const ENoOnCreateList& error) {
    EXPECT_STREQ(error.what(), "No onCreateList Assigned");
  }
}

TEST(TreeNotationTest, HandlerIsAskedForEveryGrammarNodeInListOrder) {
  const TLexTable lex(TStringList{"Lexical", " 'a", " ',", "@"});
  std::vector<std::string> names;
  auto handler = [&](PResListGetter p) {
    names.push_back(p->name);
    p->object = std::make_unique<TResultList>();
  };
  TGramTable(TStringList{"Grammar", " List", "  'a", "  {}", "   ',", "   'a", " |Item", "  'a", "@"}, lex, handler);
  EXPECT_EQ(names, (std::vector<std::string>{"Grammar", "List", "a", "", ",", "a", "Item", "a"}));
}

TEST(TreeNotationTest, UnlinkedGrammarTokenIsReportedAndNeverMatches) {
  MessageBoxes boxes;
  const TLexTable lex(TStringList{"Lexical", " 'a", "@"});
  auto handler = [](PResListGetter p) { p->object = std::make_unique<TResultList>(); };
  const TGramTable gram(TStringList{"Grammar", " S", "  |", "   'NOPE", "   'a", "@"}, lex, handler);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "バグ発生:NOPE is not linked.");
  auto tokens = Tokenize(lex, "a");
  auto tree = Parse(gram, *tokens);
  ASSERT_NE(tree, nullptr);  // the unlinked alternative is passed over
  EXPECT_EQ(tree->Token(0).Text(), "a");
}

}  // namespace
}  // namespace vorda::compiler
