// What the application properties box shows: the project's parameters in
// their rows, the identification numbers of the project's and the kernel's
// files, the banner found beside the kernel library in any letter case, and
// which clicked addresses may reach the browser.
#include "tools/about_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kernel_fixture.h"
#include "resources/page_files.h"
#include "resources/paths.h"

namespace vorda::test {
namespace {

class AboutBoxTest : public KernelTest {
 protected:
  // Starts a game whose project has these parameters.
  tools::AboutBox StartWith(const std::vector<std::string>& params) {
    WriteSayingPage("a.cmml", "A", "hello");
    WriteProject({"$page_a=a.cmml"}, params);
    EXPECT_TRUE(Start());
    return tools::ReadAboutBox();
  }

  static std::vector<std::string> Labels(const tools::AboutBox& box) {
    std::vector<std::string> labels;
    for (const tools::AboutRow& row : box.rows) labels.emplace_back(row.label);
    return labels;
  }
  static std::string Value(const tools::AboutBox& box, const std::string& label) {
    for (const tools::AboutRow& row : box.rows)
      if (label == row.label) return row.value;
    ADD_FAILURE() << "no row " << label;
    return "";
  }
};

TEST_F(AboutBoxTest, TheRowsShowTheProjectsParameters) {
  tools::AboutBox box = StartWith({"title=Star Hopper", "version= 2.1", "author=Mia", "mail=mia@example.org",
                                   "web=https://example.org/hopper", "cond=Free to share"});
  EXPECT_EQ(Labels(box),
            (std::vector<std::string>{"Title", "Version", "Author", "Mail", "URL", "License", "AppID"}));
  EXPECT_EQ(Value(box, "Title"), "Star Hopper");
  EXPECT_EQ(Value(box, "Version"), " 2.1");
  EXPECT_EQ(Value(box, "Author"), "Mia");
  EXPECT_EQ(Value(box, "Mail"), "mia@example.org");
  EXPECT_EQ(Value(box, "URL"), "https://example.org/hopper");
  EXPECT_EQ(box.web, "https://example.org/hopper");
  EXPECT_EQ(Value(box, "License"), "Free to share");
  EXPECT_EQ(box.titleLine, "Vorda System ver 1.27");
}

TEST_F(AboutBoxTest, ParametersTheProjectDoesNotHaveAreEmpty) {
  tools::AboutBox box = StartWith({"title=Only a title"});
  EXPECT_EQ(Value(box, "Title"), "Only a title");
  for (const char* label : {"Version", "Author", "Mail", "URL", "License"}) EXPECT_EQ(Value(box, label), "") << label;
  EXPECT_NE(Value(box, "AppID"), "");
}

// The numbers come from the hashes of the files: the project's number
// changes with the project's files, the kernel's does not.
TEST_F(AboutBoxTest, TheIdentificationNumbersFollowTheFiles) {
  tools::AboutBox first = StartWith({"title=One"});
  EXPECT_NE(TPrjManager::Instance().ProjectHash(), 0u);
  EXPECT_EQ(Value(first, "AppID"), std::to_string(PageId(TPrjManager::Instance().ProjectHash())));
  EXPECT_EQ(first.kernelId, std::to_string(PageId(Startup().kernelHash)));
  NewKernel();
  tools::AboutBox second = StartWith({"title=Two"});
  EXPECT_NE(Value(second, "AppID"), Value(first, "AppID"));
  EXPECT_EQ(second.kernelId, first.kernelId);
}

TEST_F(AboutBoxTest, TheBannerIsFoundBesideTheKernelLibraryInAnyCase) {
  tools::AboutBox box = StartWith({});
  EXPECT_EQ(box.bannerFile, std::string(VORDA_SOURCE_DIR) + "/kernel/banner.bmp");
  // Another program folder: without the picture there is none; a folder
  // spelled otherwise on disk still has it.
  dir.Write("program/kernel/message.ini", "");
  SetProgramFolder(ToKernelPath(At("program")));
  EXPECT_EQ(tools::ReadAboutBox().bannerFile, "");
  dir.Write("other/KERNEL/Banner.BMP", "BM");
  SetProgramFolder(ToKernelPath(At("other")));
  EXPECT_EQ(tools::ReadAboutBox().bannerFile, At("other/KERNEL/Banner.BMP"));
}

TEST(AboutBoxAddress, OnlyWebAddressesMayBeOpened) {
  struct Case {
    const char* text;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.org/", true},
      {"https://example.org/game?id=3", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"", false},
      {"http://", false},
      {"example.org", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"mailto:mia@example.org", false},
      {"ftp://example.org/", false},
      {" http://example.org", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n--help", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::IsWebAddress(c.text), c.opens) << c.text;
}

}  // namespace
}  // namespace vorda::test
