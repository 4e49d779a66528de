// The grammar engine on small grammars: ordered choice, greedy repetition,
// local backtracking, the whole parse, the place of a syntax error, and the
// node classes chosen by the handler.
#include <gtest/gtest.h>

#include "compiler/gram_rule.h"
#include "compiler/lex_rule.h"
#include "compiler/lexer.h"
#include "compiler/parse_tree_listing.h"
#include "compiler/parser.h"

namespace vorda::compiler {
namespace {

// A node class of its own, to see that rules yield nodes of their class.
class TNamedNode : public TResultList {
 public:
  explicit TNamedNode(std::string name) : name_(std::move(name)) {}
  std::unique_ptr<TResultList> NewOfSameClass() const override { return std::make_unique<TNamedNode>(name_); }
  std::string_view ClassName() const override { return name_; }

 private:
  std::string name_;
};

// Every grammar name gets a node class named after it ("group" for the
// anonymous groups).
void NameNodes(PResListGetter p) { p->object = std::make_unique<TNamedNode>(p->name.empty() ? "group" : p->name); }

class GrammarEngineTest : public ::testing::Test {
 protected:
  void Build(const TStringList& grammar) { gram_ = std::make_unique<TGramTable>(grammar, lex_, NameNodes); }

  // The listing of the parse of `text`, or "FAIL@offset" with the offset of
  // the last accepted token.
  std::string ParseText(const std::string& text) {
    text_ = text;
    tokens_ = Tokenize(lex_, text_);
    TParseTree tree = Parse(*gram_, *tokens_);
    if (tree == nullptr) {
      const int64_t offset = tokens_->lastAccepted ? tokens_->lastAccepted - text_.data() : -1;
      return "FAIL@" + std::to_string(offset);
    }
    return ListParseTree(*tree);
  }

  TLexTable lex_{TStringList{"Lexical", " 'a", " 'b", " 'c", " ',", "@"}};
  std::unique_ptr<TGramTable> gram_;
  std::string text_;
  std::unique_ptr<TLexList> tokens_;
};

TEST_F(GrammarEngineTest, OrderedChoiceBacktracksToTheNextAlternative) {
  Build({"Grammar", " S", "  {}", "   |Item", "    P", "    Q", " P", "  'a", "  'b", " Q", "  'a", "  'c", "@"});
  EXPECT_EQ(ParseText("a c a b"),
            "S\n  group\n    Q\n      \"a\"\n      \"c\"\n    P\n      \"a\"\n      \"b\"\n");
}

TEST_F(GrammarEngineTest, EmptyTokenListParsesWhenTheStartRuleCanMatchEmpty) {
  Build({"Grammar", " S", "  {}", "   'a", "@"});
  EXPECT_EQ(ParseText(""), "S\n  group\n");
  Build({"Grammar", " S", "  'a", "@"});
  EXPECT_EQ(ParseText(""), "FAIL@-1");
}

TEST_F(GrammarEngineTest, LeftoverTokensFailTheWholeParse) {
  Build({"Grammar", " S", "  'a", "  'b", "@"});
  EXPECT_EQ(ParseText("a b"), "S\n  \"a\"\n  \"b\"\n");
  EXPECT_EQ(ParseText("a b b"), "FAIL@2");
}

TEST_F(GrammarEngineTest, OptionalGroupThatMatchesNothingLeavesAnEmptyNode) {
  Build({"Grammar", " S", "  []", "   'a", "  'b", "@"});
  EXPECT_EQ(ParseText("b"), "S\n  group\n  \"b\"\n");
  EXPECT_EQ(ParseText("a b"), "S\n  group\n    \"a\"\n  \"b\"\n");
}

TEST_F(GrammarEngineTest, RepeatedGroupHoldsAllIterationsInOneNode) {
  Build({"Grammar", " S", "  'a", "  {}", "   ',", "   'a", "@"});
  EXPECT_EQ(ParseText("a, a, a"), "S\n  \"a\"\n  group\n    \",\"\n    \"a\"\n    \",\"\n    \"a\"\n");
}

TEST_F(GrammarEngineTest, HalfMatchedIterationIsUndoneAndRepetitionNeverGivesBack) {
  Build({"Grammar", " S", "  {}", "   'a", "   'b", "  'a", "@"});
  // The third iteration takes "a", fails at the end and is undone; the
  // final "a" is then matched by the rule's last child.
  EXPECT_EQ(ParseText("a b a b a"),
            "S\n  group\n    \"a\"\n    \"b\"\n    \"a\"\n    \"b\"\n  \"a\"\n");
  Build({"Grammar", " S", "  {}", "   'a", "  'a", "@"});
  EXPECT_EQ(ParseText("a a"), "FAIL@2");
}

TEST_F(GrammarEngineTest, AtLeastOnceGroupFailsWithoutAnIteration) {
  Build({"Grammar", " S", "  [}", "   'a", "  'b", "@"});
  EXPECT_EQ(ParseText("a a b"), "S\n  group\n    \"a\"\n    \"a\"\n  \"b\"\n");
  EXPECT_EQ(ParseText("b"), "FAIL@-1");
}

TEST_F(GrammarEngineTest, AlternativesRuleYieldsNoNodeOfItsOwn) {
  Build({"Grammar", " S", "  V", "  V", " |V", "  'a", "  W", " W", "  'b", "@"});
  EXPECT_EQ(ParseText("a b"), "S\n  \"a\"\n  W\n    \"b\"\n");
}

TEST_F(GrammarEngineTest, SyntaxErrorIsAtTheLastAcceptedTokenNotTheFurthest) {
  // The first alternative gets as far as "c" before failing; the second
  // accepts only "a" and fails too. The error is placed at that "a".
  Build({"Grammar", " S", "  |", "   P", "   Q", " P", "  'a", "  'b", "  'c", "  'c", " Q", "  'a", "  'a", "@"});
  EXPECT_EQ(ParseText("a b c b"), "FAIL@0");
}

// For the report of a syntax error a failed parse leaves the furthest token
// some rule tried to read and every kind of token some rule would have
// taken there: from token matches that failed, and from rules passed over
// because they cannot begin with the token found.
TEST_F(GrammarEngineTest, AFailedParseKnowsTheFurthestTokenTriedAndWhatCouldStandThere) {
  struct Case {
    const char* what;
    TStringList grammar;
    const char* text;
    size_t furthest;
    const char* expected;  // token names in the lexical list's order
  };
  const Case cases[] = {
      {"the furthest of two alternatives",
       {"Grammar", " S", "  |", "   P", "   Q", " P", "  'a", "  'b", "  'c", "  'c", " Q", "  'a", "  'a", "@"},
       "a b c b", 3, "c"},
      {"every alternative at that place", {"Grammar", " S", "  'a", "  |", "   'b", "   'c", "@"}, "a a", 1, "b c"},
      {"an optional group and what follows it", {"Grammar", " S", "  'a", "  []", "   ',", "  'b", "@"}, "a c", 1,
       "b ,"},
      {"a rule passed over by its first tokens", {"Grammar", " S", "  'a", "  R", " R", "  'b", "  'c", "@"}, "a c",
       1, "b"},
      {"the end of the text", {"Grammar", " S", "  'a", "  'b", "@"}, "a", 1, "b"},
      {"tokens left over", {"Grammar", " S", "  'a", "  {}", "   ',", "   'a", "@"}, "a, a b", 3, ","},
  };
  for (const Case& c : cases) {
    Build(c.grammar);
    EXPECT_EQ(ParseText(c.text).substr(0, 4), "FAIL") << c.what;
    EXPECT_EQ(tokens_->furthest, c.furthest) << c.what;
    std::string expected;
    tokens_->expectedAtFurthest.ForEach([&](size_t index) {
      expected += (expected.empty() ? "" : " ") + lex_.Root().children[index].name;
    });
    EXPECT_EQ(expected, c.expected) << c.what;
  }
}

// A parse that fails after backtracking through several alternatives frees
// everything it built on the way (the leak checker of the test build would
// report any node or tree left behind).
TEST_F(GrammarEngineTest, FailedParsesLeaveNothingBehind) {
  Build({"Grammar", " S", "  {}", "   |", "    P", "    Q", " P", "  'a", "  'b", " Q", "  'a", "  'c", "@"});
  EXPECT_EQ(ParseText("a c a b a"), "FAIL@8");
}

// A rule matched inside an alternative that failed is matched again by the
// next one at the same place. The parser hands back what it remembered of the
// first match instead; the tree and the error position must be those of
// matching it again.
struct RematchCase {
  const char* what;
  TStringList grammar;
  const char* text;
  const char* result;  // the listing, or FAIL@offset
};

std::ostream& operator<<(std::ostream& out, const RematchCase& c) { return out << c.what; }

class RematchTest : public GrammarEngineTest, public ::testing::WithParamInterface<RematchCase> {};

TEST_P(RematchTest, GivesWhatMatchingAgainGives) {
  Build(GetParam().grammar);
  EXPECT_EQ(ParseText(GetParam().text), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RematchTest,
    ::testing::Values(
        RematchCase{"the node of P dropped by X is the node in Y",
                    {"Grammar", " S", "  |", "   X", "   Y", " X", "  P", "  'c", " Y", "  P", "  'b", " P", "  'a",
                     "  'a", "@"},
                    "a a b",
                    "S\n  Y\n    P\n      \"a\"\n      \"a\"\n    \"b\"\n"},
        // Y accepts its own "a" before it reaches P: P's match must put the
        // last accepted token back at its own last token, the second "a".
        RematchCase{"a match taken again moves the last accepted token",
                    {"Grammar", " S", "  |", "   X", "   Y", " X", "  'a", "  P", "  'c", " Y", "  'a", "  P", "  'b",
                     " P", "  'b", "  'a", "@"},
                    "a b a a",
                    "FAIL@4"},
        RematchCase{"a failure taken again moves the last accepted token",
                    {"Grammar", " S", "  |", "   X", "   Y", " X", "  'a", "  P", "  'c", " Y", "  'a", "  P", "  'b",
                     " P", "  'b", "  'a", "  'a", "@"},
                    "a b a c",
                    "FAIL@4"},
        // P's node sits inside Q's node, which X dropped whole: Y matches P
        // anew rather than take a node that another node holds.
        RematchCase{"a node inside a dropped node is matched anew",
                    {"Grammar", " S", "  |", "   X", "   Y", " X", "  Q", "  'c", " Q", "  P", "  'b", " Y", "  P",
                     "  'b", "  ',", " P", "  'a", "@"},
                    "a b ,",
                    "S\n  Y\n    P\n      \"a\"\n    \"b\"\n    \",\"\n"}));

TEST_F(GrammarEngineTest, RepeatedGroupWhoseBodyMatchesEmptyStopsAtItsBound) {
  Build({"Grammar", " S", "  {}", "   []", "    'a", "@"});
  tokens_ = Tokenize(lex_, "a");
  TParseTree tree = Parse(*gram_, *tokens_);
  ASSERT_NE(tree, nullptr);
  const TResultList& group = tree->Node(0);
  ASSERT_EQ(group.Count(), static_cast<size_t>(kUnboundedRepeat));
  EXPECT_EQ(group.Node(0).Token(0).Text(), "a");
  EXPECT_TRUE(group.Node(1).Empty());
}

}  // namespace
}  // namespace vorda::compiler
