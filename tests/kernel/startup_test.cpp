// Start-up's choice of the page to open, the help file, the settings, and
// what scripts can read about the window.
#include "kernel/kernel_fixture.h"
#include "resources/settings.h"
#include "runtime/globals.h"

namespace vorda {
namespace {

using test::KernelTest;

// Without a mainPage setting, $page_b opens because it is listed first, even though a.cmml would
// sort first by name. Two frames give the page time to print.
TEST_F(KernelTest, WithoutAMainPageTheFirstPageOfTheProjectOpens) {
  WriteSayingPage("a.cmml", "A", "page a");
  WriteSayingPage("b.cmml", "B", "page b");
  WriteProject({"$page_b=b.cmml", "$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(2);
  EXPECT_EQ(printed, std::vector<std::string>{"page b"});
}

// With no pages the kernel still reports ready, has no page to open, and runs no root.
TEST_F(KernelTest, WithoutPagesNothingOpensAndTheKernelStaysReady) {
  WriteProject({}, {});
  ASSERT_TRUE(Start());
  Frames(3);
  EXPECT_TRUE(Startup().kernelReady);
  EXPECT_TRUE(Startup().pageToOpen.empty());
  EXPECT_EQ(PageRun().root, nullptr);
  EXPECT_TRUE(printed.empty());
}

// A page file given to Start overrides the mainPage setting.
TEST_F(KernelTest, APageNamedOnTheCommandLineWinsOverTheMainPage) {
  WriteSayingPage("a.cmml", "A", "page a");
  WriteSayingPage("b.cmml", "B", "page b");
  WriteProject({"$page_a=a.cmml", "$page_b=b.cmml"}, {"mainPage=$page_a"});
  ASSERT_TRUE(Start("game/b.cmml"));
  Frames(2);
  EXPECT_EQ(printed, std::vector<std::string>{"page b"});
}

// A mainPage that names no listed page opens nothing, and the other pages do not open in its place
// either.
TEST_F(KernelTest, AMainPageThatNamesNoPageOpensNothing) {
  WriteSayingPage("a.cmml", "A", "page a");
  WriteProject({"$page_a=a.cmml"}, {"mainPage=$page_missing"});
  ASSERT_TRUE(Start());
  Frames(2);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(PageRun().root, nullptr);
}

TEST_F(KernelTest, TheHelpFileIsResolvedUnlessItIsAWebAddress) {
  struct Case {
    std::string value;
    bool unchanged;
  };
  // A web address is kept as written, while a folder path with a backslash is resolved against the
  // program folder. NewKernel gives each case a fresh kernel.
  const Case cases[] = {{"http://example.org/help.html", true}, {"doc\\help.html", false}};
  for (const Case& c : cases) {
    WriteProject({}, {"helpfile=" + c.value});
    ASSERT_TRUE(Start());
    if (c.unchanged)
      EXPECT_EQ(Startup().helpFile, c.value);
    else
      EXPECT_EQ(Startup().helpFile, Resolve(c.value, ProgramFolder()));
    NewKernel();
  }
}

TEST_F(KernelTest, TheCaptionIsTheTitleAndVersionWithABlankBetween) {
  struct Case {
    std::vector<std::string> params;
    std::string caption;
  };
  // Title and version are joined with one blank, and the leading blank of " 1.0" is dropped.
  // Either part alone stands by itself, and with neither the caption is "Vorda System".
  const Case cases[] = {
      {{"title=Star Breaker", "version=0.1"}, "Star Breaker 0.1"},
      {{"title=Star Breaker"}, "Star Breaker"},
      {{"version=0.1"}, "0.1"},
      {{"title=Bounce", "version= 1.0"}, "Bounce 1.0"},
      {{}, "Vorda System"},
  };
  for (const Case& c : cases) {
    NewKernel();
    WriteProject({}, c.params);
    ASSERT_TRUE(Start());
    EXPECT_EQ(window.Caption(), c.caption);
  }
}

// A missing settings file makes every key read as an empty text instead of failing.
TEST_F(KernelTest, WithoutASettingsFileEverySettingReadsEmpty) {
  WriteProject({}, {});
  ASSERT_TRUE(Start());  // the repository's kernel folder has no Cookies.ini
  EXPECT_EQ(GetSetting("statusBar"), "");
  EXPECT_EQ(GetSetting("SdDelay"), "");
}

TEST_F(KernelTest, ScriptsReadTheWindowAndTheEditFlags) {
  WriteProject({}, {});
  ASSERT_TRUE(Start());
  // The window globals read "0", and both edit flags read "1".
  for (const char* name : {"$windowX", "$windowY", "$fullScreen"}) {
    ASSERT_NE(GlobalSlot(name), nullptr) << name;
    EXPECT_EQ(ToText(*GlobalSlot(name)), "0") << name;
  }
  EXPECT_EQ(ToText(*GlobalSlot("$_emChar")), "1");
  EXPECT_EQ(ToText(*GlobalSlot("$_editMode")), "1");
}

}  // namespace
}  // namespace vorda
