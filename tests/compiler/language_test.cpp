// The script language: which texts parse, the shape of the tree the code
// generator walks, where syntax errors are placed, and the bounds that keep
// hostile input from taking the host down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/language_definition.h"
#include "compiler/parse_nodes.h"
#include "compiler/parse_tree_listing.h"
#include "compiler/source_parse.h"

namespace vorda::compiler {
namespace {

struct ParseCase {
  const char* text;
  bool parses;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << '"' << c.text << '"'; }

class LanguageParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LanguageParseTest, AcceptsOrRejects) {
  const ParseCase& c = GetParam();
  TSourceParse parsed = ParseSource(c.text);
  EXPECT_EQ(parsed.Ok(), c.parses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageParseTest,
    ::testing::Values(
        ParseCase{"", true},
        ParseCase{"// only a comment\n/* and another */", true},
        ParseCase{"extends lang.Object; x = 1;", true},
        ParseCase{"x = 1; extends Object;", false},
        ParseCase{"x = y = 1;", false},
        ParseCase{"x = (y = 1);", true},
        ParseCase{"x += 1; y -= 2;", true},
        ParseCase{"x *= 2;", false},
        ParseCase{"x = a | b;", false},
        ParseCase{"fork;", false},
        ParseCase{"fork(f);", false},
        ParseCase{"while = 1;", false},
        ParseCase{"whilex = 1;", true},
        ParseCase{"x = a$b;", false},
        ParseCase{"$g = $;", true},
        ParseCase{"a < b < c;", true},
        ParseCase{"x = -!a;", false},
        ParseCase{"x = -(!a);", true},
        ParseCase{"x++; y--;", true},
        ParseCase{"x = a is lang.String;", true},
        ParseCase{"x = new classes.Foo(1, \"s\", null);", true},
        ParseCase{"x = new Foo;", false},
        ParseCase{"this.a.b(1).c = 2;", true},
        ParseCase{"constructor(1); x.constructor();", true},
        ParseCase{"for (x in list) print(x);", true},
        ParseCase{"for (i = 0; i < 3; i++) s += i;", true},
        ParseCase{"for (i = 0; i < 3) s;", false},
        ParseCase{"for (;;) s;", false},
        ParseCase{"while (a) { b; break; }", true},
        ParseCase{"if (a) b; else if (c) d; else { }", true},
        ParseCase{"return; return x;", true},
        ParseCase{"x;;", false},
        ParseCase{"native f; function g(a, b) { var c, d; var e; c = a; return c; }", true},
        ParseCase{"function g() { x = 1; var a; }", false},
        ParseCase{"var a;", false},
        ParseCase{"constructor Foo() { } destructor Bar() { }", true},
        ParseCase{"function () { }", false},
        ParseCase{"x = 1 /* a **/;", false},
        ParseCase{"s = \"\x88\x9F\\\"\"; \x83\x41 = s;", true}));

// The listing of a text that must parse.
std::string Listing(const std::string& text) {
  TSourceParse parsed = ParseSource(text);
  EXPECT_TRUE(parsed.Ok()) << text;
  return parsed.Ok() ? ListParseTree(*parsed.tree) : std::string();
}

// The first node of a class in `node`'s tree, depth first.
const TResultList* FindNode(const TResultList& node, std::string_view className) {
  if (node.ClassName() == className) return &node;
  for (size_t i = 0; i < node.Count(); ++i)
    if (!node.IsToken(i))
      if (const TResultList* found = FindNode(node.Node(i), className)) return found;
  return nullptr;
}

// The first statement of the class body (the program's group, item 0).
const TResultList& FirstItem(const TSourceParse& parsed) { return parsed.tree->Node(1).Node(0); }

TEST(LanguageTreeTest, RuleNamesGiveTheirNodeClasses) {
  TSourceParse parsed = ParseSource("if (a) b;");
  ASSERT_TRUE(parsed.Ok());
  EXPECT_NE(dynamic_cast<const G_Program*>(parsed.tree.get()), nullptr);
  EXPECT_NE(dynamic_cast<const G_Extends*>(&parsed.tree->Node(0)), nullptr);
  EXPECT_NE(dynamic_cast<const G_Err*>(&parsed.tree->Node(1)), nullptr);  // a group
  EXPECT_NE(dynamic_cast<const G_If*>(&FirstItem(parsed)), nullptr);
}

TEST(LanguageTreeTest, IfWithoutElseLeavesAnEmptyGroupAtChildFive) {
  TSourceParse withoutElse = ParseSource("if (a) b;");
  ASSERT_TRUE(withoutElse.Ok());
  const TResultList& ifNode = FirstItem(withoutElse);
  ASSERT_EQ(ifNode.Count(), 6u);
  EXPECT_EQ(ifNode.Token(0).Text(), "if");
  EXPECT_EQ(ifNode.Node(4).ClassName(), "G_ExprS");
  EXPECT_TRUE(ifNode.Node(5).Empty());

  TSourceParse withElse = ParseSource("if (a) b; else c;");
  ASSERT_TRUE(withElse.Ok());
  const TResultList& elseGroup = FirstItem(withElse).Node(5);
  ASSERT_EQ(elseGroup.Count(), 2u);
  EXPECT_EQ(elseGroup.Token(0).Text(), "else");
  EXPECT_EQ(elseGroup.Node(1).ClassName(), "G_ExprS");
}

TEST(LanguageTreeTest, ForInIsTriedAfterTheCountingLoopFails) {
  TSourceParse parsed = ParseSource("for (x in list) y;");
  ASSERT_TRUE(parsed.Ok());
  const TResultList& loop = FirstItem(parsed);
  EXPECT_EQ(loop.ClassName(), "G_Forin");
  ASSERT_EQ(loop.Count(), 7u);
  EXPECT_EQ(loop.Node(2).ClassName(), "G_LVal");
  EXPECT_EQ(loop.Token(3).Text(), "in");
  EXPECT_EQ(loop.Node(4).ClassName(), "G_Expr");
  EXPECT_EQ(loop.Node(6).ClassName(), "G_ExprS");
}

TEST(LanguageTreeTest, AssignmentInParenthesesKeepsTargetAndTokenInTheFirstGroup) {
  TSourceParse parsed = ParseSource("x = (y = 1);");
  ASSERT_TRUE(parsed.Ok());
  const TResultList& expr = FirstItem(parsed).Node(0);
  ASSERT_EQ(expr.ClassName(), "G_Expr");
  EXPECT_EQ(expr.Node(0).Node(0).ClassName(), "G_LVal");
  EXPECT_EQ(expr.Node(0).Token(1).Text(), "=");
  EXPECT_EQ(expr.Node(1).ClassName(), "G_RVal");
}

TEST(LanguageTreeTest, EmptyParameterAndArgumentListsAreEmptyNodes) {
  TSourceParse parsed = ParseSource("function f() { g(); }");
  ASSERT_TRUE(parsed.Ok());
  const TResultList& function = FirstItem(parsed);
  ASSERT_EQ(function.ClassName(), "G_FuncDecl");
  EXPECT_EQ(function.Token(1).Text(), "f");
  EXPECT_EQ(function.Node(3).ClassName(), "G_VArgList");
  EXPECT_TRUE(function.Node(3).Empty());
  // The call g(): its LValE holds the name and a group of "(", the
  // argument list, ")".
  const TResultList* call = FindNode(function.Node(5), "G_LValE");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->Token(0).Text(), "g");
  const TResultList& arguments = call->Node(1);
  ASSERT_EQ(arguments.Count(), 3u);
  EXPECT_EQ(arguments.Token(0).Text(), "(");
  EXPECT_EQ(arguments.Node(1).ClassName(), "G_ArgList");
  EXPECT_TRUE(arguments.Node(1).Empty());
}

TEST(LanguageTreeTest, ComparisonChainIsOneLevelWithPairs) {
  TSourceParse parsed = ParseSource("a < b < c;");
  ASSERT_TRUE(parsed.Ok());
  const TResultList& andEx = FirstItem(parsed).Node(0).Node(1).Node(0).Node(0);
  ASSERT_EQ(andEx.ClassName(), "G_AndEx");
  const TResultList& pairs = andEx.Node(1);
  ASSERT_EQ(pairs.Count(), 4u);
  EXPECT_EQ(pairs.Token(0).Text(), "<");
  EXPECT_EQ(pairs.Node(1).ClassName(), "G_IsEx");
  EXPECT_EQ(pairs.Token(2).Text(), "<");
}

TEST(LanguageTreeTest, CommentsAnywhereLeaveTheTreeUnchanged) {
  EXPECT_EQ(Listing("x = a /* here */ + // there\n b;"), Listing("x = a + b;"));
}

TEST(LanguageTreeTest, TokensKeepTheirTextAndSourceOffset) {
  const std::string text = "  x = 10;";
  TSourceParse parsed = ParseSource(text);
  ASSERT_TRUE(parsed.Ok());
  const TResultList* constNode = FindNode(*parsed.tree, "G_Const");
  ASSERT_NE(constNode, nullptr);
  EXPECT_EQ(constNode->Token(0).Text(), "10");
  EXPECT_EQ(parsed.tokens->OffsetOf(constNode->Token(0)), 6);
}

// One line for the node and one for each node and token below it.
int64_t ItemLines(const TResultList& node) {
  int64_t lines = 1;
  for (size_t i = 0; i < node.Count(); ++i) lines += node.IsToken(i) ? 1 : ItemLines(node.Node(i));
  return lines;
}

// A listing goes out in pieces of whole lines (a piece never ends inside a
// line, where it could split a double-byte character), which together make
// the listing.
TEST(LanguageTreeTest, ListingComesInPiecesOfWholeLines) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "s = \"\x88\x9F\" + f(a, " + std::to_string(i) + ");\n";
  TSourceParse parsed = ParseSource(text);
  ASSERT_TRUE(parsed.Ok());
  std::vector<std::string> pieces;
  WriteParseTree(*parsed.tree, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_EQ(piece.back(), '\n');
    joined += piece;
  }
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), ItemLines(*parsed.tree));
  EXPECT_TRUE(joined.starts_with("G_Program\n  G_Extends\n  G_Err\n    G_ExprS\n")) << joined.substr(0, 80);
}

struct ErrorCase {
  const char* text;
  int64_t offset;       // where the error points
  const char* message;  // after "Syntax Error: expected "
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << '"' << c.text << '"'; }

class SyntaxErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SyntaxErrorTest, IsPlacedWhereReadingStoppedAndSaysWhatWasExpected) {
  const ErrorCase& c = GetParam();
  TSourceParse parsed = ParseSource(c.text);
  ASSERT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.failure, TParseFailure::NoMatch);
  EXPECT_EQ(parsed.errorOffset, c.offset);
  EXPECT_EQ(parsed.errorMessage, std::string("Syntax Error: expected ") + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyntaxErrorTest,
    ::testing::Values(
        // At the first token that cannot be read, whatever was tried before.
        ErrorCase{"x = y = 1;", 6, "\";\", \"(\" or an operator before \"=\""},
        ErrorCase{"a = 1;\nb c;", 9, "\";\", \"(\" or an operator before \"c\""},
        ErrorCase{"}", 0, "\"extends\", a statement or a declaration before \"}\""},
        ErrorCase{"x = 1; /* cut", 7, "a statement or a declaration before \"/\""},
        // A missing ";" is placed at the end of the line it belongs to.
        ErrorCase{"a = 1\nb = 2;", 5, "\";\" or an operator before \"b\""},
        // The counting loop reads up to ")" and fails for want of a statement:
        // the text ends too soon, and the place is after its last token.
        ErrorCase{"for (a; b; c)  \n", 13, "a statement at the end of the text"}));

TEST(ParseBoundsTest, DeepParenthesesEndInASyntaxError) {
  const std::string text = "x = " + std::string(100000, '(');
  TSourceParse parsed = ParseSource(text);
  EXPECT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.failure, TParseFailure::TooDeep);
  EXPECT_EQ(parsed.errorMessage, "Syntax Error: the text is nested too deeply to be read");
}

TEST(ParseBoundsTest, DeepBracesEndInASyntaxError) {
  TSourceParse parsed = ParseSource(std::string(100000, '{') + std::string(100000, '}'));
  EXPECT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.failure, TParseFailure::TooDeep);
}

TEST(ParseBoundsTest, ReasonableNestingParses) {
  EXPECT_TRUE(ParseSource("x = " + std::string(200, '(') + "1" + std::string(200, ')') + ";").Ok());
  EXPECT_TRUE(ParseSource(std::string(1000, '{') + std::string(1000, '}')).Ok());
}

// Calls nested in the first argument of each other: `x = f(f(...(1)...));`
// with `call` "f(", or `x = a.get(a.get(...(1)...));` with "a.get(".
std::string NestedCalls(const std::string& call, int depth, const std::string& innermost = "1") {
  std::string text = "x = ";
  for (int i = 0; i < depth; ++i) text += call;
  text += innermost;
  text += std::string(static_cast<size_t>(depth), ')');
  return text + ";";
}

// The deepest chain of argument lists, each inside an argument of the last.
int CallNesting(const TResultList& node) {
  int deepest = 0;
  for (size_t i = 0; i < node.Count(); ++i)
    if (!node.IsToken(i)) deepest = std::max(deepest, CallNesting(node.Node(i)));
  return deepest + (node.ClassName() == "G_ArgList" ? 1 : 0);
}

struct NestedCallCase {
  const char* call;
  int depth;
};

std::ostream& operator<<(std::ostream& out, const NestedCallCase& c) { return out << c.call << " x" << c.depth; }

class NestedCallTest : public ::testing::TestWithParam<NestedCallCase> {};

// Every call's argument is read first as an assignment target, then as a
// value; only the depth bound may end such nesting.
TEST_P(NestedCallTest, ParsesWithEachCallInTheArgumentOfTheLast) {
  const NestedCallCase& c = GetParam();
  TSourceParse parsed = ParseSource(NestedCalls(c.call, c.depth));
  ASSERT_TRUE(parsed.Ok()) << static_cast<int>(parsed.failure);
  EXPECT_EQ(CallNesting(*parsed.tree), c.depth);
}

// With the innermost argument broken ("1 2"), every level reads its call as
// far as it can; the error is placed at the "2", where reading stopped.
TEST_P(NestedCallTest, ABrokenInnermostArgumentIsTheErrorPosition) {
  const NestedCallCase& c = GetParam();
  const std::string text = NestedCalls(c.call, c.depth, "1 2");
  TSourceParse parsed = ParseSource(text);
  ASSERT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.failure, TParseFailure::NoMatch);
  EXPECT_EQ(parsed.errorOffset, static_cast<int64_t>(text.find("1 2") + 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, NestedCallTest,
                         ::testing::Values(NestedCallCase{"f(", 16}, NestedCallCase{"f(", 100},
                                           NestedCallCase{"f(", 500}, NestedCallCase{"a.get(", 16},
                                           NestedCallCase{"a.get(", 100}, NestedCallCase{"a.get(", 500}));

TEST(ParseBoundsTest, CallsNestedBeyondTheDepthBoundEndInTheDepthError) {
  for (const char* call : {"f(", "a.get("}) {
    TSourceParse parsed = ParseSource(NestedCalls(call, 2000));
    EXPECT_FALSE(parsed.Ok()) << call;
    EXPECT_EQ(parsed.failure, TParseFailure::TooDeep) << call;
  }
}

}  // namespace
}  // namespace vorda::compiler
