// The component: tables built once on the first Lex, shared by every
// instance, with the handler of the most recently constructed instance.
#include <gtest/gtest.h>

#include "compiler/gramlet.h"
#include "compiler_test_support.h"

namespace vorda::compiler {
namespace {

class GramletTest : public ::testing::Test {
 protected:
  void SetUp() override { TGramlet::DiscardProgramTables(); }
  void TearDown() override { TGramlet::DiscardProgramTables(); }

  static void Define(TGramlet& gramlet) {
    gramlet.SetLexNode({"Lexical", " 'a", " 'b", "@"});
    gramlet.SetGramNode({"Grammar", " S", "  {}", "   'a", "@"});
  }
};

TEST_F(GramletTest, FirstLexBuildsWithTheNewestInstancesHandlerAndTablesAreShared) {
  std::vector<std::string> askedOfFirst, askedOfSecond;
  TGramlet first;
  Define(first);
  first.OnCreateList = [&](PResListGetter p) {
    askedOfFirst.push_back(p->name);
    p->object = std::make_unique<TResultList>();
  };
  TGramlet second;
  second.OnCreateList = [&](PResListGetter p) {
    askedOfSecond.push_back(p->name);
    p->object = std::make_unique<TResultList>();
  };
  EXPECT_EQ(TGramlet::ProgramLexTable(), nullptr);

  auto tokens = first.Lex("a a b");
  EXPECT_EQ(test::Pairs(*tokens), (test::TokenPairs{{"a", "a"}, {"a", "a"}, {"b", "b"}}));
  EXPECT_TRUE(askedOfFirst.empty());
  EXPECT_EQ(askedOfSecond, (std::vector<std::string>{"Grammar", "S", "", "a"}));

  // The second instance has no lists of its own, yet uses the same tables.
  auto again = second.Lex("b");
  EXPECT_EQ(test::Pairs(*again), (test::TokenPairs{{"b", "b"}}));
  EXPECT_EQ(askedOfSecond.size(), 4u);
  EXPECT_EQ(second.Parse(*tokens), nullptr);  // "b" is left over
  auto onlyA = second.Lex("a a");
  EXPECT_NE(second.Parse(*onlyA), nullptr);
}

TEST_F(GramletTest, FailedBuildRaisesAgainOnTheNextLex) {
  TGramlet gramlet;
  Define(gramlet);  // no handler
  EXPECT_THROW(gramlet.Lex("a"), ENoOnCreateList);
  EXPECT_EQ(TGramlet::ProgramLexTable(), nullptr);
  EXPECT_THROW(gramlet.Lex("a"), ENoOnCreateList);
}

}  // namespace
}  // namespace vorda::compiler
