// Cutting texts into tokens: the language's tokens, longest match, skipped
// bytes, and the rule kinds of a lexical definition.
#include <gtest/gtest.h>

#include "compiler/gramlet.h"
#include "compiler/language_definition.h"
#include "compiler/lexer.h"
#include "compiler_test_support.h"

namespace vorda::compiler {
namespace {

using test::Pairs;
using test::TokenPairs;

// One parameterised case: a title that names the case in failure output, the source text, and the
// expected (rule name, token text) pairs in order.
struct LexCase {
  const char* title;
  std::string text;
  TokenPairs tokens;
};

// Lets gtest print a case by its title rather than dumping the text's raw bytes.
std::ostream& operator<<(std::ostream& out, const LexCase& c) { return out << c.title; }

class LanguageLexTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(LanguageLexTest, YieldsTheTokens) {
  const LexCase& c = GetParam();
  // Lexes with the language's own gramlet; Pairs turns the token list into (rule name, text) pairs
  // so it compares directly with the expected list.
  auto list = LanguageGramlet().Lex(c.text);
  EXPECT_EQ(Pairs(*list), c.tokens);
}

// Shift-JIS bytes: "\x83\x41" and "\x83\x43" are katakana, "\x88\x9F" a kanji,
// "\xB1" a half-width katakana (one byte, no lead byte).
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageLexTest,
    ::testing::Values(
        LexCase{"keyword before identifier on equal length", "while", {{"while", "while"}}},
        LexCase{"longer identifier beats keyword", "whilex", {{"SYMBOL", "whilex"}}},
        LexCase{"keyword followed by punctuation", "for(", {{"for", "for"}, {"(", "("}}},
        LexCase{"longest operator wins whatever the order", "a+=b",
                {{"SYMBOL", "a"}, {"+=", "+="}, {"SYMBOL", "b"}}},
        LexCase{"two-character logical or", "a||b", {{"SYMBOL", "a"}, {"||", "||"}, {"SYMBOL", "b"}}},
        LexCase{"operators no grammar rule uses are still tokens", "x*=2|y",
                {{"SYMBOL", "x"}, {"*=", "*="}, {"NUM", "2"}, {"|", "|"}, {"SYMBOL", "y"}}},
        LexCase{"blanks only", "  \r\n\t \n", {}},
        LexCase{"stray byte is dropped", "#a", {{"SYMBOL", "a"}}},
        LexCase{"stops at the first NUL", std::string("a\0b", 3), {{"SYMBOL", "a"}}},
        LexCase{"dollar only begins an identifier", "a$b", {{"SYMBOL", "a"}, {"SYMBOL", "$b"}}},
        LexCase{"lone dollar is an identifier", "$", {{"SYMBOL", "$"}}},
        LexCase{"identifier with digits and underscore", "_x1y2", {{"SYMBOL", "_x1y2"}}},
        LexCase{"number with fraction", "12.50", {{"NUM", "12.50"}}},
        LexCase{"dot without digits after it", "12.", {{"NUM", "12"}, {".", "."}}},
        LexCase{"no sign in a number", "-3", {{"-", "-"}, {"NUM", "3"}}},
        LexCase{"line comment ends at the line break", "x // note\ny",
                {{"SYMBOL", "x"}, {"COMM", "// note"}, {"SYMBOL", "y"}}},
        LexCase{"line comment ends at a tab", "//a\tb", {{"COMM", "//a"}, {"SYMBOL", "b"}}},
        LexCase{"block comment", "/* a\n* b */x", {{"COMM", "/* a\n* b */"}, {"SYMBOL", "x"}}},
        LexCase{"block comment whose closing has two asterisks runs on", "/* a **/ b */c",
                {{"COMM", "/* a **/ b */"}, {"SYMBOL", "c"}}},
        LexCase{"unclosed block comment is operators and words", "/* a **/",
                {{"/", "/"}, {"*", "*"}, {"SYMBOL", "a"}, {"*", "*"}, {"*", "*"}, {"/", "/"}}},
        LexCase{"string with escapes", R"("a\"b\\")", {{"STRING", R"("a\"b\\")"}}},
        LexCase{"string with a double-byte character", "\"\x88\x9F!\"", {{"STRING", "\"\x88\x9F!\""}}},
        LexCase{"double-byte character takes a quote as its trail byte", "\"\x82\"\"",
                {{"STRING", "\"\x82\"\""}}},
        LexCase{"control character cannot stand in a string", "\"a\tb\"", {{"SYMBOL", "a"}, {"SYMBOL", "b"}}},
        LexCase{"unclosed string", "\"abc", {{"SYMBOL", "abc"}}},
        LexCase{"double-byte identifier", "\x83\x41\x83\x43x1 = 1",
                {{"SYMBOL", "\x83\x41\x83\x43x1"}, {"=", "="}, {"NUM", "1"}}},
        LexCase{"half-width katakana begins no identifier", "a\xB1", {{"SYMBOL", "a"}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A small definition to show the rule kinds on their own.
TEST(LexerTest, RulesAfterStopNeverYieldTokensButCanBeReferenced) {
  // WORD is one or more of Letter, and Letter is the range a to z defined after *Stop. "if"
  // matches both 'if and WORD at length two, and the earlier 'if wins. "iffy" is longer as a WORD.
  // "zz" can never come from 'zz because that rule is past Stop, so it falls to WORD. The lone "!"
  // matches nothing and is dropped, leaving an empty list.
  const TLexTable table(TStringList{
      "Lexical", " 'if", " WORD", "  [}", "   Letter", " *Stop", " 'zz", " -Letter", "  'a", "  'z", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "if iffy q zz")),
            (TokenPairs{{"if", "if"}, {"WORD", "iffy"}, {"WORD", "q"}, {"WORD", "zz"}}));
  EXPECT_EQ(Pairs(*Tokenize(table, "!")), TokenPairs{});
}

TEST(LexerTest, OptionalHeadMakesARuleACandidateAtEveryByte) {
  // INT is an optional '-' followed by one or more digits. "-5" takes the sign into the token, and
  // "7" still matches with the head left out.
  const TLexTable table(TStringList{
      "Lexical", " INT", "  []", "   '-", "  [}", "   -", "    '0", "    '9", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "-5 7")), (TokenPairs{{"INT", "-5"}, {"INT", "7"}}));
}

TEST(LexerTest, PlainWordNamingNoRuleIsALocalGroupDistinctFromACaseVariant) {
  // "word" names no rule, since only "Word" exists and names are case-sensitive, so it is a group
  // matched once: 'a then 'b. In "ab z a", "ab" is A. "z" only matches Word, which sits past Stop,
  // so it is dropped. A lone "a" is too short for A and is dropped too.
  const TLexTable table(TStringList{
      "Lexical", " A", "  word", "   'a", "   'b", " *Stop", " Word", "  'z", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "ab z a")), (TokenPairs{{"A", "ab"}}));
}

TEST(LexerTest, AlternativesTakeTheFirstMatchNotTheLongest) {
  // R is ('a | 'ab) then 'c. In "ac" the first alternative fits. In "abc" the alternatives still
  // take 'a, then 'c fails on "b", and 'ab is never tried. So the "a" is dropped, 'b yields "b",
  // and the trailing "c" matches nothing.
  const TLexTable table(TStringList{
      "Lexical", " R", "  |", "   'a", "   'ab", "  'c", " 'b", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "ac abc")), (TokenPairs{{"R", "ac"}, {"b", "b"}}));
}

TEST(LexerTest, RepetitionIsGreedyAndNeverGivesBack) {
  // The repetition swallows all three a's, leaving none for the final 'a. Nothing is given back,
  // so R fails at each of the three positions, and only "x" yields a token.
  const TLexTable table(TStringList{"Lexical", " R", "  {}", "   'a", "  'a", " 'x", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "aaa x")), (TokenPairs{{"x", "x"}}));
}

TEST(LexerTest, EqualLengthGoesToTheEarlierRule) {
  // "ab" is two bytes for both FIRST and SECOND, so the earlier FIRST wins. "abc" is longer as
  // SECOND.
  const TLexTable table(TStringList{
      "Lexical", " FIRST", "  'ab", " SECOND", "  [}", "   -", "    'a", "    'z", "@"});
  EXPECT_EQ(Pairs(*Tokenize(table, "ab abc")), (TokenPairs{{"FIRST", "ab"}, {"SECOND", "abc"}}));
}

TEST(LexerTest, RemovingTheCommentsLeavesTheOtherTokensInOrder) {
  // Five tokens: x, =, 1, ; and the line comment.
  auto list = LanguageGramlet().Lex("x = 1; // note");
  ASSERT_EQ(list->Count(), 5u);
  // Removes every token of the comment rule and keeps the relative order of the rest; the loop
  // below checks both.
  list->RemoveTokensOf(CommentRule());
  ASSERT_EQ(list->Count(), 4u);
  std::string texts;
  for (size_t i = 0; i < list->Count(); ++i) {
    EXPECT_NE((*list)[i].Rule(), CommentRule());
    texts += std::string((*list)[i].Text()) + " ";
  }
  EXPECT_EQ(texts, "x = 1 ; ");
}

TEST(LexerTest, TokensPointIntoTheSourceText) {
  const std::string text = "ab  cd";
  auto list = LanguageGramlet().Lex(text);
  ASSERT_EQ(list->Count(), 2u);
  // Tokens hold pointers into the caller's buffer, so "cd" starts four bytes into `text`, past
  // "ab" and two blanks. The list is therefore only meaningful while `text` lives.
  EXPECT_EQ((*list)[1].Start(), text.data() + 4);
  EXPECT_EQ(list->OffsetOf((*list)[1]), 4);
}

}  // namespace
}  // namespace vorda::compiler
