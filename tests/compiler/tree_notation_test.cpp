// Reading definition lists: what each marker line reads as in both tables,
// the reader's messages, a list without its closing line, the handler that
// chooses node classes, and the first sets both tables keep.
#include <gtest/gtest.h>

#include <set>

#include "compiler/first_set.h"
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

// A line read as the only child of the top-level rule "T", and what it
// reads as: the kind (0 sequence, 1 alternatives, 2 literal or token, 4 a
// reference left linked to a top-level rule), the name and, for a sequence,
// the bounds.
struct MarkerCase {
  const char* line;
  int kind;
  const char* name;
  int32_t min = 1, max = 1;
};

std::ostream& operator<<(std::ostream& out, const MarkerCase& c) { return out << c.line; }

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {
 protected:
  // Checks one read and linked child of the top-level rule `parent`.
  template <class Rule>
  static void ExpectReadAs(const Rule& parent, const char* table) {
    const MarkerCase& c = GetParam();
    SCOPED_TRACE(table);
    ASSERT_EQ(parent.children.size(), 1u);
    const Rule& node = parent.children[0];
    EXPECT_EQ(static_cast<int>(node.kind), c.kind);
    EXPECT_EQ(node.name, c.name);
    EXPECT_EQ(node.link, c.kind == 4 ? &parent : &node);
    if (c.kind == 0) {
      EXPECT_EQ(node.min, c.min);
      EXPECT_EQ(node.max, c.max);
    }
  }
};

TEST_P(MarkerTest, LineReadsAsTheSameKindNameAndBoundsInBothTables) {
  MessageBoxes boxes;
  const std::string line = std::string("  ") + GetParam().line;
  const TLexTable lex(TStringList{"Lexical", " T", line, "@"});
  ExpectReadAs(lex.Root().children.at(0), "lexical");

  const TLexTable tokens(TStringList{"Lexical", " 'ab", "@"});
  auto handler = [](PResListGetter p) { p->object = std::make_unique<TResultList>(); };
  const TGramTable gram(TStringList{"Grammar", " T", line, "@"}, tokens, handler);
  ExpectReadAs(gram.Root().children.at(0), "grammar");
  EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerTest,
    ::testing::Values(MarkerCase{"'ab", 2, "ab"},
                      MarkerCase{"[]", 0, "", 0, 1},
                      MarkerCase{"[]Opt", 0, "Opt", 0, 1},
                      MarkerCase{"[}Some", 0, "Some", 1, kUnboundedRepeat},
                      MarkerCase{"{}Many", 0, "Many", 0, kUnboundedRepeat},
                      MarkerCase{"|", 1, ""},
                      MarkerCase{"|Choice", 1, "Choice"},
                      // A plain word naming another top-level rule stays a reference.
                      MarkerCase{"T", 4, "T"},
                      // Words naming no rule (names are case-sensitive) and
                      // half markers are local groups matched once.
                      MarkerCase{"t", 0, "t", 1, 1},
                      MarkerCase{"Missing", 0, "Missing", 1, 1},
                      MarkerCase{"[x", 0, "[x", 1, 1},
                      MarkerCase{"}{", 0, "}{", 1, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Both tables keep first sets of values past the first 64-bit word: byte
// values up to 255 and the indexes of as many lexical rules as a list has.
TEST(FirstSetTest, UnionAddsExactlyWhatIsNewAtAnySize) {
  const std::vector<std::vector<size_t>> sets = {{}, {0}, {63, 64}, {5, 200, 255}, {64}, {0, 5, 63, 64, 200, 255, 700}};
  for (const auto& intoValues : sets) {
    for (const auto& fromValues : sets) {
      TFirst into, from;
      for (size_t v : intoValues) into.Add(v);
      for (size_t v : fromValues) from.Add(v);
      std::set<size_t> expected(intoValues.begin(), intoValues.end());
      const size_t before = expected.size();
      expected.insert(fromValues.begin(), fromValues.end());
      SCOPED_TRACE(::testing::PrintToString(intoValues) + " | " + ::testing::PrintToString(fromValues));

      EXPECT_EQ(from.IsSubsetOf(into), expected.size() == before);
      EXPECT_EQ(into.Union(from), expected.size() != before);
      EXPECT_TRUE(from.IsSubsetOf(into));
      EXPECT_EQ(into.IsSubsetOf(from), expected.size() == std::set<size_t>(fromValues.begin(), fromValues.end()).size());
      for (size_t v = 0; v < 800; ++v) EXPECT_EQ(into.Contains(v), expected.contains(v)) << v;
    }
  }
}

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
