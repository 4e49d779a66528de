// Ranking on the net: the check number (the same as docs/ranking.md's
// reference function computes), the parameters and the opened address, the
// rate of six openings a minute on a virtual clock, addresses that are not
// web addresses; and the Ranking natives in a running page.
#include "kernel/ranking.h"

#include <memory>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/kernel_fixture.h"
#include "platform/clock.h"
#include "resources/settings.h"

namespace vorda {
namespace {

using test::KernelTest;

// Keeps what it was asked to open.
class RecordingOpener final : public device::UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
  bool Open(const std::string& address) override {
    opened_.push_back(address);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

const char* kRateMessage = "Web Browser cannot be opened more than 6 times/min.";

TEST(RankingCheck, MatchesTheReferenceFunction) {
  // The values of the Python function in docs/ranking.md.
  const uint32_t word = RankingKeyWord(kDefaultRankingKey, 0x12345678u, 0x9ABCDEF0u);
  EXPECT_EQ(word, 0x96F85A25u);
  struct Case {
    std::vector<std::string> entries;
    uint16_t check;
  };
  const Case cases[] = {
      {{}, 0},
      {{"name=bob"}, 58395},
      {{"name=bob", "score=120"}, 57915},
      {{"score=120", "name=bob"}, 57915},  // entries combine by exclusive or
      {{"name=bob", "score=121"}, 15792},
      {{"n=\x82\xa0\xff"}, 55021},  // bytes above 127 count unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(RankingCheck(c.entries, word), c.check) << c.entries.size();
  EXPECT_EQ(RankingCheck({"name=bob", "score=120"}, RankingKeyWord(kDefaultRankingKey, 0, 0)), 53191);
}

class RankingTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ranking.SetClock(&clock);
    ranking.SetOpener(std::make_unique<RecordingOpener>(opened));
  }

  RankingState ranking;
  std::vector<std::string> opened;
};

TEST_F(RankingTest, OpensTheAddressWithTheParametersAndTheirCheck) {
  ranking.SetParam("name", "bob");
  ranking.SetParam("score", "100");
  ranking.SetParam("level", "3");
  ranking.SetParam("score", "120");  // changed in its place
  ranking.SetParam("level", "");     // an empty value removes it
  const uint32_t word = RankingKeyWord(kDefaultRankingKey, 0x12345678u, 0x9ABCDEF0u);
  EXPECT_TRUE(ranking.OpenBrowser("https://example.com/rank", word));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/rank?name=bob&score=120&ID=57915"}));
  EXPECT_TRUE(ranking.Params().empty());  // cleared once opened
  EXPECT_TRUE(ranking.OpenBrowser("http://example.com/rank", word));
  EXPECT_EQ(opened.back(), "http://example.com/rank?ID=0");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RankingTest, OnlyWebAddressesOpen) {
  for (const char* address : {"file:///etc/passwd", "ftp://example.com", "HTTP://example.com", " http://example.com",
                              "javascript:alert(1)", "example.com", ""}) {
    ranking.SetParam("score", "5");
    EXPECT_FALSE(ranking.OpenBrowser(address, 0)) << address;
    EXPECT_EQ(ranking.Params(), (std::vector<std::string>{"score=5"})) << address;
  }
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(reported.size(), 7u);
  EXPECT_NE(reported.front().find("http://"), std::string::npos) << reported.front();
}

TEST_F(RankingTest, SixOpeningsAMinute) {
  clock.Delay(5000);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(ranking.OpenBrowser("http://example.com", 0)) << i;
    clock.Delay(1000);
  }
  // The seventh within the same ten seconds is refused; its parameters stay.
  ranking.SetParam("score", "7");
  EXPECT_FALSE(ranking.OpenBrowser("http://example.com", 0));
  EXPECT_EQ(opened.size(), 6u);
  EXPECT_EQ(ranking.Params(), (std::vector<std::string>{"score=7"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported.front().find("6 times/min"), std::string::npos) << reported.front();
  // Six used: the count comes back after more than sixty seconds (whole
  // tens of seconds) since the last opening.
  clock.Delay(69000 - 1000);
  EXPECT_FALSE(ranking.OpenBrowser("http://example.com", 0));
  clock.Delay(1000);
  EXPECT_TRUE(ranking.OpenBrowser("http://example.com", 0));
  EXPECT_EQ(opened.back(), "http://example.com?score=7&ID=" + std::to_string(RankingCheck({"score=7"}, 0)));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ranking.OpenBrowser("http://example.com", 0)) << i;
  EXPECT_FALSE(ranking.OpenBrowser("http://example.com", 0));
}

// A page of one character whose story is `body`, with further tags, played
// for two frames with a recording opener.
class RankingPageTest : public KernelTest {
 protected:
  void Play(const std::string& body, std::vector<std::string> tags = {}) {
    kernel->ranking.SetOpener(std::make_unique<RecordingOpener>(opened));
    tags.push_back("<generator className=\"Sender\" name=\"$sender\"/>");
    WritePage("a.cmml", {"Sender=extends classes.game.Char;\nfunction main() {\n" + body + "}\n"}, tags);
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start());
    Frames(2);
  }

  std::vector<std::string> opened;
};

// The natives in a page: the key word is the game's, the opened text is
// the page's two parameters.
TEST_F(RankingPageTest, TheNativesOpenThePagesQuery) {
  Play("  var r; r = new Ranking();\n"
       "  r.setParam(\"name\", \"bob\").setParam(\"gone\", \"x\").setParam(\"score\", 120).setParam(\"gone\", \"\");\n"
       "  r.openBrowser(\"file:///tmp/x\");\n"
       "  r.openBrowser(\"http://example.com/rank\");\n"
       "  r.clearParam().openBrowser(\"http://example.com/rank\");\n");
  const uint16_t check = RankingCheck({"name=bob", "score=120"}, CurrentRankingKeyWord());
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/rank?name=bob&score=120&ID=" + std::to_string(check),
                                              "http://example.com/rank?ID=0"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported.front().find("http://"), std::string::npos);
}

// A page may hold the ranking as a tag: its object is a Ranking the page's
// scripts reach through the resource. A tag of an older page's net ranking
// (with "browserURL") makes no object, after a message.
TEST_F(RankingPageTest, ARankingTagInAPageIsARanking) {
  Play("  var r; r = getResource(\"usr.gen.rank\");\n"
       "  print(r.getName() + \" \" + (r is Ranking) + \" \" + (getResource(\"usr.gen.old\") is Ranking));\n"
       "  r.openBrowser(\"http://example.com/rank\");\n",
       {"<Ranking name=\"rank\"/>", "<Ranking name=\"old\" browserURL=\"http://old.example.com\"/>"});
  EXPECT_EQ(printed, (std::vector<std::string>{"rank 1 0"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/rank?ID=0"}));
  ASSERT_EQ(reported.size(), 1u) << reported.back();
  EXPECT_NE(reported.front().find("older version"), std::string::npos) << reported.front();
}

// The key is a setting; a value that is no 32-bit number keeps the default.
TEST_F(KernelTest, TheRankingKeyIsASetting) {
  ASSERT_TRUE(Start());
  const uint32_t byDefault = CurrentRankingKeyWord();
  SetSetting("rankingKey", "0x1");
  EXPECT_EQ(CurrentRankingKeyWord() ^ byDefault, kDefaultRankingKey ^ 1u);
  SetSetting("rankingKey", "7");
  EXPECT_EQ(CurrentRankingKeyWord() ^ byDefault, kDefaultRankingKey ^ 7u);
  SetSetting("rankingKey", "0x1FFFFFFFF");
  EXPECT_EQ(CurrentRankingKeyWord(), byDefault);
  EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace vorda
