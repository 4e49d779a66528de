/*
 * Exercises TBRegExp, which takes Perl-style expressions (/pattern/flags, m with another
 * delimiter, or s/pattern/replacement/flags) and applies them to byte strings through Match, Subst
 * and Split. Each call replaces the object's mode. A successful Match, or any Split on non-empty
 * text, leaves results that Count and Item read. A failed Match, any Subst or a malformed
 * expression leaves no mode, and Count and Item then throw EBRegExpError. TBRegExp2 and the shared
 * instances are checked for how they treat empty text.
 */
#include "resources/regexp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorda {
namespace {

// Reads items 0 up to Count(), so it holds the pieces after a Split. When a Split produced
// nothing, Count is 0 rather than throwing, and this gives an empty vector.
std::vector<std::string> Pieces(const TBRegExp& re) {
  std::vector<std::string> pieces;
  for (int i = 0; i < re.Count(); ++i) pieces.push_back(re.Item(i));
  return pieces;
}

// Item(0) is the whole match and later items are the groups. MatchStart and MatchEnd are byte
// offsets with the end exclusive: "text " is 5 bytes, so the tag starts at 5, and its 11 bytes end
// at 16.
TEST(RegExpMatch, GivesGroupsAndTheWholeMatchPosition) {
  TBRegExp re;
  ASSERT_TRUE(re.Match("/^([^=]+)=(.+)$/", "statusBar=1"));
  EXPECT_EQ(re.Count(), 3);
  EXPECT_EQ(re.Item(0), "statusBar=1");
  EXPECT_EQ(re.Item(1), "statusBar");
  EXPECT_EQ(re.Item(2), "1");

  ASSERT_TRUE(re.Match("/<[^>]*>/", "text <tag a=\"1\"> more"));
  EXPECT_EQ(re.MatchStart(), 5u);
  EXPECT_EQ(re.MatchEnd(), 16u);
  EXPECT_EQ(re.Item(0), "<tag a=\"1\">");

  EXPECT_FALSE(re.Match("/^-?[0-9]+$/", "12a"));
  EXPECT_TRUE(re.Match("/ABC/i", "xabcx"));
  // With m and another delimiter, a slash in the pattern needs no escape.
  EXPECT_TRUE(re.Match("m#a/b#", "a/b"));
}

// Count stops before the first empty group, yet Item reaches one index further. For "key=12",
// group 2 is unmatched, so Count is 2 while Item(2) gives "". Item is also never allowed past the
// expression's own groups.
TEST(RegExpMatch, CountStopsAtTheFirstEmptyGroupAndItemReachesOnlyThatFar) {
  TBRegExp re;
  // Group 2 does not take part, group 3 does.
  ASSERT_TRUE(re.Match("/^(\\w+)=(x)?(\\d*)$/", "key=12"));
  EXPECT_EQ(re.Count(), 2);
  EXPECT_EQ(re.Item(1), "key");
  EXPECT_EQ(re.Item(2), "");  // the unmatched group gives empty text
  EXPECT_THROW(re.Item(3), EBRegExpError);
  EXPECT_THROW(re.Item(-1), EBRegExpError);

  // An empty whole match counts nothing, yet its text can be read.
  ASSERT_TRUE(re.Match("/x*/", "abc"));
  EXPECT_EQ(re.Count(), 0);
  EXPECT_EQ(re.Item(0), "");
  EXPECT_THROW(re.Item(1), EBRegExpError);

  // Never beyond the expression's own groups.
  ASSERT_TRUE(re.Match("/(a)/", "a"));
  EXPECT_EQ(re.Count(), 2);
  EXPECT_THROW(re.Item(2), EBRegExpError);
}

// Each refusal carries its own message: none for Count or Item with no mode, and a separate one
// for an index past the Split pieces.
TEST(RegExpModes, QuestionsWithoutAResultRaise) {
  TBRegExp re;
  try {
    re.Count();
    FAIL() << "Count answered without a mode";
  } catch (const EBRegExpError& e) {
    EXPECT_STREQ(e.what(), "no count now");
  }
  try {
    re.Item(0);
    FAIL() << "Item answered without a mode";
  } catch (const EBRegExpError& e) {
    EXPECT_STREQ(e.what(), "no strings now");
  }
  ASSERT_TRUE(re.Split("/,/", "a,b"));
  try {
    re.Item(2);
    FAIL() << "Item answered past the pieces";
  } catch (const EBRegExpError& e) {
    EXPECT_STREQ(e.what(), "index out of range");
  }
  // A failed match, and any substitution, leave no mode.
  EXPECT_FALSE(re.Match("/z/", "abc"));
  EXPECT_THROW(re.Count(), EBRegExpError);
  ASSERT_TRUE(re.Match("/b/", "abc"));
  std::string text = "abc";
  // Even a successful substitution clears the mode the earlier Match left.
  EXPECT_TRUE(re.Subst("s/b/x/", text));
  EXPECT_THROW(re.Item(0), EBRegExpError);
}

// $& is the whole match and $n a group, with an unmatched group giving "". A backslash before
// punctuation stands for the character itself. With /g, an empty match right after a non-empty one
// is still replaced: "abc" with b* gives "-", a, "-" for b, "-" for the empty match at 2, c, "-".
// A false result leaves the text untouched.
TEST(RegExpSubst, ReplacesAsPerlDoes) {
  struct Case {
    const char* expression;
    const char* text;
    bool replaced;
    const char* result;
  };
  const Case cases[] = {
      {"s/\\./[$&]/g", "a.b.c", true, "a[.]b[.]c"},
      {"s/\\./[$&]/", "a.b.c", true, "a[.]b.c"},
      {"s/(\\w+)=(\\w+)/$2=$1/", "key=val;", true, "val=key;"},
      {"s/\\%/\\%25/g", "50%%", true, "50%25%25"},
      {"s/\\W/\\\\$&/g", "a.b-c_d", true, "a\\.b\\-c_d"},
      {"s/\\_/U/", "a_b", true, "aUb"},
      {"s/\\:/C/", "a:b", true, "aCb"},
      {"s/\\\\$//", "C:\\a\\", true, "C:\\a"},
      {"s/[^\\\\]*$//", "C:\\a\\b.txt", true, "C:\\a\\"},
      {"s/\\.[^.]*$//", "a.tar.gz", true, "a.tar"},
      {"s/x*/-/g", "abc", true, "-a-b-c-"},
      {"s/b*/-/g", "abc", true, "-a--c-"},
      {"s/A/b/gi", "aAa", true, "bbb"},
      {"s/(a)(z)?/[$2]/", "ab", true, "[]b"},
      {"s/q/x/g", "abc", false, "abc"},
      {"s#/#\\\\#g", "a/b/c", true, "a\\b\\c"},
  };
  TBRegExp re;
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(re.Subst(c.expression, text), c.replaced) << c.expression;
    EXPECT_EQ(text, c.result) << c.expression;
  }
}

// Limit 0 drops trailing empty pieces, while a negative limit keeps them. A positive n gives at
// most n pieces, the last holding the unsplit rest and keeping a trailing empty piece. An empty
// pattern splits between bytes, captured groups are put between pieces, and /^/ splits at line
// starts.
TEST(RegExpSplit, FollowsPerlsLimitRules) {
  struct Case {
    const char* expression;
    const char* text;
    int limit;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"/,/", "a,b,,c,,", 0, {"a", "b", "", "c"}},
      {"/,/", "a,b,,c,,", -1, {"a", "b", "", "c", "", ""}},
      {"/,/", "a,b,,c,,", 2, {"a", "b,,c,,"}},
      {"/,/", "a,b,,c,,", 4, {"a", "b", "", "c,,"}},
      {"/,/", "a,b,c", 1, {"a,b,c"}},
      {"/,/", "a,", 5, {"a", ""}},
      {"/,/", ",a,b", 0, {"", "a", "b"}},
      {"/,/", ",,,", 0, {}},
      {"/,/", ",,,", -1, {"", "", "", ""}},
      {"/,/", "abc", 2, {"abc"}},
      {"//", "abc", 0, {"a", "b", "c"}},
      {"//", "abc", -1, {"a", "b", "c", ""}},
      {"/x*/", "axxb", 0, {"a", "b"}},
      {"/(,)/", "a,b,", 0, {"a", ",", "b", ","}},
      {"/\\\\/", "C:\\a\\b\\", 0, {"C:", "a", "b"}},
      {"/^/", "a\nb\n", 0, {"a\n", "b\n"}},
  };
  TBRegExp re;
  for (const Case& c : cases) {
    // Split answers whether it produced any piece: ",,," with limit 0 yields none and answers
    // false.
    EXPECT_EQ(re.Split(c.expression, c.text, c.limit), !c.pieces.empty()) << c.expression << " " << c.text;
    EXPECT_EQ(Pieces(re), c.pieces) << c.expression << " " << c.text << " limit " << c.limit;
  }
}

// Even with limit -1, empty text gives no pieces, and Count then answers 0 rather than throwing.
TEST(RegExpSplit, EmptyTextHasNoPieces) {
  TBRegExp re;
  EXPECT_FALSE(re.Split("/,/", "", -1));
  EXPECT_EQ(re.Count(), 0);
}

// The group from "." holds one byte, and the pieces keep their bytes unchanged.
TEST(RegExpBytes, TextsAreBytesNotUtf8) {
  TBRegExp re;
  // Shift-JIS bytes, which are not valid UTF-8, match byte by byte.
  const std::string text = "\x95\x5c,\x83\x5c";
  ASSERT_TRUE(re.Split("/,/", text));
  EXPECT_EQ(Pieces(re), (std::vector<std::string>{"\x95\x5c", "\x83\x5c"}));
  ASSERT_TRUE(re.Match("/^(.)./", text));
  EXPECT_EQ(re.Item(1), "\x95");
  // A text holding a zero byte is matched whole.
  ASSERT_TRUE(re.Match("/b$/", std::string("a\0b", 3)));
  EXPECT_EQ(re.MatchStart(), 2u);
}

// Unlike TBRegExp, a Split on empty text here leaves no mode, so Count throws.
TEST(RegExp2, EmptyTextAnswersFalseWithoutLookingAtTheExpression) {
  TBRegExp2 re;
  std::string empty;
  // Even a malformed expression is not looked at.
  EXPECT_FALSE(re.Match("/(/", ""));
  EXPECT_FALSE(re.Subst("s/^/x/", empty));
  EXPECT_EQ(empty, "");
  EXPECT_FALSE(re.Split("/,/", "", -1));
  EXPECT_THROW(re.Count(), EBRegExpError);
  // A non-empty text is served as by the plain service.
  EXPECT_TRUE(re.Split("/\\\\/", "a\\b"));
  EXPECT_EQ(re.Count(), 2);
}

// The message comes from the expression compiler, so only a word in it is checked. The forms
// refused lack a delimiter, lack a closing delimiter, use an unknown flag or are empty. A match
// form given to Subst, or an s form given to Match, is also refused.
TEST(RegExpErrors, MalformedExpressionsRaiseWithTheLibrarysMessage) {
  TBRegExp re;
  try {
    re.Match("/(/", "abc");
    FAIL() << "an unbalanced group compiled";
  } catch (const EBRegExpError& e) {
    EXPECT_NE(std::string(e.what()).find("parenthesis"), std::string::npos) << e.what();
  }
  EXPECT_THROW(re.Count(), EBRegExpError);  // the mode stays none
  std::string text = "abc";
  for (const char* bad : {"abc", "/abc", "s/a/b", "/a/q", ""}) EXPECT_THROW(re.Match(bad, "abc"), EBRegExpError) << bad;
  EXPECT_THROW(re.Subst("/a/", text), EBRegExpError);
  EXPECT_THROW(re.Match("s/a/b/", text), EBRegExpError);
  EXPECT_EQ(text, "abc");
}

// The same expression text, used repeatedly and by a second object, still reports the groups of
// each new text. A different flag counts as a different expression.
TEST(RegExpCache, ACachedExpressionMatchesAfreshEachTime) {
  TBRegExp re;
  TBRegExp other;
  const std::string expression = "/^cache-test-([0-9]+)$/";
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(re.Match(expression, "cache-test-" + std::to_string(i)));
    EXPECT_EQ(re.Item(1), std::to_string(i));
  }
  ASSERT_TRUE(other.Match(expression, "cache-test-7"));
  EXPECT_EQ(other.Item(1), "7");
  EXPECT_FALSE(re.Match(expression, "CACHE-TEST-1"));
  // The same pattern with another flag is another expression.
  EXPECT_TRUE(re.Match("/^cache-test-([0-9]+)$/i", "CACHE-TEST-1"));
  EXPECT_EQ(re.Item(1), "1");
}

// SharedRegExp answers the same object each time. The path instance refuses empty text as
// TBRegExp2 does, while the plain one matches "/^/" against it.
TEST(RegExpShared, TheSharedInstancesAreTheRightKinds) {
  EXPECT_EQ(&SharedRegExp(), &SharedRegExp());
  EXPECT_FALSE(SharedPathRegExp().Match("/^/", ""));
  EXPECT_TRUE(SharedRegExp().Match("/^/", ""));
}

}  // namespace
}  // namespace vorda
