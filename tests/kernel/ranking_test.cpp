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

// The natives in a page: the key word is the game's, the opened text is
// the page's two parameters, and headless runs with a recording opener.
TEST_F(KernelTest, RankingNativesOpenThePagesQuery) {
  std::vector<std::string> opened;
  kernel->ranking.SetOpener(std::make_unique<RecordingOpener>(opened));
  WritePage("a.cmml",
            {"Sender=extends classes.game.Char;\nfunction main() {\n"
             "  var r; r = new Ranking();\n"
             "  r.setParam(\"name\", \"bob\").setParam(\"gone\", \"x\").setParam(\"score\", 120).setParam(\"gone\", \"\");\n"
             "  r.openBrowser(\"file:///tmp/x\");\n"
             "  r.openBrowser(\"http://example.com/rank\");\n"
             "  r.clearParam().openBrowser(\"http://example.com/rank\");\n"
             "}\n"},
            {"<generator className=\"Sender\" name=\"$sender\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(2);
  const uint16_t check = RankingCheck({"name=bob", "score=120"}, CurrentRankingKeyWord());
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/rank?name=bob&score=120&ID=" + std::to_string(check),
                                              "http://example.com/rank?ID=0"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported.front().find("http://"), std::string::npos);
}

}  // namespace
}  // namespace vorda
