// Pages running in the kernel: characters made by generators, page
// switches between frames, design mode, and pages that fail.
#include <algorithm>

#include "kernel/kernel.h"
#include "kernel/kernel_fixture.h"
#include "resources/page_files.h"
#include "runtime/globals.h"

namespace vorda {
namespace {

using test::KernelTest;

TEST_F(KernelTest, CharactersMoveOncePerFrameInTheOrderOfTheirGenerators) {
  WritePage("a.cmml",
            {"Mover=extends classes.game.Char;\n"
             "function main() { while (1) { x = x + step; if (x >= 3 * step) { print(name + \" \" + x); die(); } "
             "frame(); } }"},
            {"<generator className=\"Mover\" name=\"$slow\" inst_name=\"%22slow%22\" inst_x=\"0\" inst_step=\"1\"/>",
             "<generator className=\"Mover\" name=\"$fast\" inst_name=\"%22fast%22\" inst_x=\"0\" inst_step=\"2\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(10);
  EXPECT_EQ(printed, (std::vector<std::string>{"slow 3", "fast 6"}));
  EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(KernelTest, OfTwoPageRequestsInOneFrameTheLastWins) {
  WritePage("a.cmml",
            {"Switcher=extends classes.game.Char; function main() { goto(\"b.cmml\"); goto(\"c.cmml\"); }"},
            {"<generator className=\"Switcher\" name=\"$switcher\"/>"});
  WriteSayingPage("b.cmml", "B", "page b");
  WriteSayingPage("c.cmml", "C", "page c");
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(4);
  EXPECT_EQ(printed, std::vector<std::string>{"page c"});
}

TEST_F(KernelTest, GlobalsSurviveAPageSwitchAndSavedGlobalsAreSetFirst) {
  WritePage("a.cmml",
            {"Scorer=extends classes.game.Char; function main() { $score = 41; goto(\"b.cmml\"); }"},
            {"<generator className=\"Scorer\" name=\"$scorer\"/>"});
  dir.Write("game/b.cmml",
            "<resourcelist name=\"usr\">\r\n <resourcelist name=\"classes\">\r\n"
            "  <class name=\"Shower\" src=\"Shower.vorda\"/>\r\n </resourcelist>\r\n"
            " <resourcelist name=\"global\">\r\n  <globalvalue name=\"$lives\" value=\"3\"/>\r\n </resourcelist>\r\n"
            " <resourcelist name=\"gen\">\r\n  <generator className=\"Shower\" name=\"$shower\"/>\r\n"
            " </resourcelist>\r\n</resourcelist>\r\n");
  dir.Write("game/Shower.vorda", "extends classes.game.Char; function main() { print($score + 1 + \" \" + $lives); }");
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(4);
  EXPECT_EQ(printed, std::vector<std::string>{"42 3"});
}

TEST_F(KernelTest, AnErrorEndsOneCharacterOnlyAndThePageGoesOn) {
  WritePage("a.cmml",
            {"Faulty=extends classes.game.Char; function main() { frame(); x = 1 / 0; print(\"never\"); }",
             "Ticker=extends classes.game.Char; function main() { frame(); frame(); print(\"still ticking\"); }"},
            {"<generator className=\"Faulty\" name=\"$faulty\"/>", "<generator className=\"Ticker\" name=\"$ticker\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(5);
  EXPECT_EQ(printed, std::vector<std::string>{"still ticking"});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("Division by zero"), std::string::npos) << reported[0];
  EXPECT_NE(PageRun().root, nullptr);
}

TEST_F(KernelTest, APageThatDoesNotCompileIsReportedAndDoesNotRun) {
  WritePage("a.cmml", {"Broken=extends classes.game.Char; function main() { x = ; }"},
            {"<generator className=\"Broken\" name=\"$broken\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(3);
  EXPECT_EQ(PageRun().root, nullptr);
  EXPECT_TRUE(PageRun().loadFailed);
  EXPECT_FALSE(PageRun().pageReady);
  std::string all;
  for (const std::string& report : reported) all += report + "\n";
  EXPECT_NE(all.find("Syntax Error: "), std::string::npos) << all;
}

TEST_F(KernelTest, InDesignModeObjectsAreMadeButTheirStoriesDoNotRun) {
  WriteSayingPage("a.cmml", "A", "running");
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start("", true));
  Frames(3);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(PageRun().designMode);
  EXPECT_EQ(ToText(*GlobalSlot("$_design_mode")), "1");
  EXPECT_EQ(ToText(*GlobalSlot("$A")).rfind("A@", 0), 0u);  // the object exists
}

TEST_F(KernelTest, InDesignModeASwitchToAPageThatDoesNotCompileIsReportedAndTheProgramGoesOn) {
  WriteSayingPage("a.cmml", "A", "running");
  WritePage("b.cmml", {"Broken=extends classes.game.Char; function main() { x = ; }"},
            {"<generator className=\"Broken\" name=\"$broken\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start("", true));
  Frames(2);
  ASSERT_TRUE(EvaluateSource("extends Object; goto(\"b.cmml\");"));
  EXPECT_NO_THROW(Frames(3));
  std::string all;
  for (const std::string& report : reported) all += report + "\n";
  EXPECT_NE(all.find("Syntax Error: "), std::string::npos) << all;
  EXPECT_NO_THROW(Frames(2));
}

// Damaged or missing files are reported with their name and reason; the
// kernel stays up and no page runs.
TEST_F(KernelTest, DamagedPagesAreRefusedWithTheirNameAndReason) {
  struct Case {
    std::string content;
    std::string reason;
  };
  const Case cases[] = {
      {std::string("\x01\xff garbage \x7f", 13), "holds no tags"},
      {"<param name=\"p\" value=\"1\"/>", "is not a resource list"},
      {"<resourcelist name=\"usr\"><resourcelist name=\"classes\"><class name=\"Gone\" src=\"Gone.vorda\"/>"
       "</resourcelist></resourcelist>",
       "Gone.vorda is not found"},
  };
  for (const Case& c : cases) {
    dir.Write("game/bad.cmml", c.content);
    WriteProject({"$page_bad=bad.cmml"}, {});
    ASSERT_TRUE(Start()) << c.reason;
    Frames(2);
    EXPECT_EQ(PageRun().root, nullptr) << c.reason;
    EXPECT_TRUE(PageRun().loadFailed) << c.reason;
    std::string all;
    for (const std::string& box : boxes) all += box + "\n";
    EXPECT_NE(all.find(c.reason), std::string::npos) << all;
    NewKernel();
  }
}

// An editor that died while saving leaves a page cut off inside its last
// tags: the page loads what was read and runs, and the file is named once,
// although start-up loads the page twice.
TEST_F(KernelTest, APageCutShortLoadsWhatWasReadWithOneWarning) {
  dir.Write("game/A.vorda", "extends classes.game.Char; function main() { print(\"running\"); }");
  dir.Write("game/a.cmml",
            "<resourcelist name=\"usr\">\r\n <resourcelist name=\"classes\">\r\n"
            "  <class name=\"A\" src=\"A.vorda\"/>\r\n </resourcelist>\r\n <resourcelist name=\"gen\">\r\n"
            "  <generator className=\"A\" name=\"$A\"/>\r\n </resourcelist>\r\n</resourcel");
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(3);
  EXPECT_EQ(printed, std::vector<std::string>{"running"});
  EXPECT_FALSE(PageRun().loadFailed);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("a.cmml ends before its tags are closed"), std::string::npos) << reported[0];
  EXPECT_NE(reported[0].find("a.cmml:8:12"), std::string::npos) << reported[0];  // where it ends
  // Loading it again (a page switch back to it) says nothing more.
  ASSERT_TRUE(EvaluateSource("extends Object; goto(\"a.cmml\");"));
  Frames(2);
  EXPECT_EQ(printed, (std::vector<std::string>{"running", "running"}));
  EXPECT_EQ(reported.size(), 1u);
}

// Editors of today save UTF-8: a page in UTF-8 (with or without a
// byte-order mark) gives its scripts the same Shift-JIS text as one saved in
// Shift-JIS, in generator values and saved globals alike.
TEST_F(KernelTest, APageSavedInUtf8GivesScriptsTheKernelsShiftJisText) {
  const std::string utf8 = "\xE9\x96\xA2\xE6\x95\xB0";  // "関数"
  const std::string sjis = "\x8A\xD6\x90\x94";
  struct Case {
    const char* what;
    std::string head;  // before the first tag
    std::string text;  // "関数" as the file holds it
  };
  const Case cases[] = {
      {"UTF-8", "", utf8},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF", utf8},
      {"Shift-JIS", "", sjis},
  };
  for (const Case& c : cases) {
    dir.Write("game/A.vorda",
              "extends classes.game.Char; function main() { print(title + \" \" + $greeting + \" \" + title.charLength()); }");
    dir.Write("game/a.cmml", c.head + "<resourcelist name=\"usr\">\r\n <resourcelist name=\"classes\">\r\n"
                             "  <class name=\"A\" src=\"A.vorda\"/>\r\n </resourcelist>\r\n"
                             " <resourcelist name=\"global\">\r\n  <globalvalue name=\"$greeting\" value=\"%22" +
                                 c.text + "%22\"/>\r\n </resourcelist>\r\n <resourcelist name=\"gen\">\r\n"
                                 "  <generator className=\"A\" name=\"$a\" inst_title=\"%22" + c.text +
                                 "%22\"/>\r\n </resourcelist>\r\n</resourcelist>\r\n");
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start()) << c.what;
    Frames(2);
    // Two characters: the text reached the script as Shift-JIS.
    EXPECT_EQ(printed, std::vector<std::string>{utf8 + " " + utf8 + " 2"}) << c.what;
    EXPECT_TRUE(reported.empty()) << c.what << ": " << reported.front();
    NewKernel();
  }
}

TEST_F(KernelTest, APageWhoseProjectCannotBeOpenedDoesNotRunAndCountsAsFailed) {
  WriteSayingPage("a.cmml", "A", "running");
  dir.Write("game/default.vordaprj", "<resourcelist name=\"project\"><resourcelist name=\"pa");
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  EXPECT_EQ(std::find(printed.begin(), printed.end(), "running"), printed.end());
  EXPECT_EQ(PageRun().root, nullptr);
  EXPECT_TRUE(PageRun().loadFailed);
  EXPECT_FALSE(PageRun().pageReady);
}

TEST_F(KernelTest, ADamagedProjectIsReportedAndTheKernelStaysUp) {
  dir.Write("game/default.vordaprj", "<resourcelist name=\"project\"><resourcelist name=\"pa");
  ASSERT_TRUE(Start());
  Frames(2);
  EXPECT_TRUE(Startup().kernelReady);
  EXPECT_EQ(PageRun().root, nullptr);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find("default.vordaprj ends before its tags are closed"), std::string::npos) << boxes[0];
}

// Scripts may ask for several switches in one frame: the last one is the
// one the frame loop carries out.
TEST(PageRequests, ALaterRequestReplacesAnEarlierOne) {
  EXPECT_FALSE(PageRequestPending());
  RequestPage("a.cmml", false);
  RequestPage("b.cmml", true);
  ASSERT_TRUE(PageRequestPending());
  const std::optional<PageRequest>& request = ActiveKernel().pageRequest;
  ASSERT_TRUE(request);
  EXPECT_EQ(request->path, "b.cmml");
  EXPECT_TRUE(request->design);
}

// A game names pages and files as its maker writes paths: '/' or '\\'
// separating (mixed too), in any letter case, through "." and "..". Each
// case: the name `goto` is given (script text), the page's link to its
// classes list, and that list's class source. "{dir}" stands for the
// folder the game is in, for an absolute name.
struct NamedFiles {
  std::string page, link, source;
};

void PrintTo(const NamedFiles& names, std::ostream* out) {
  *out << "goto(" << names.page << "), link " << names.link << ", class " << names.source;
}

class PageNamesTest : public KernelTest, public ::testing::WithParamInterface<NamedFiles> {};

TEST_P(PageNamesTest, PagesAndTheirFilesAreFoundWithEitherSeparatorAndInAnyCase) {
  const NamedFiles& names = GetParam();
  std::string page = names.page;
  if (page.starts_with("{dir}")) page.replace(0, 5, dir.Path());
  WritePage("a.cmml", {"Switcher=extends classes.game.Char; function main() { goto(\"" + page + "\"); }"},
            {"<generator className=\"Switcher\" name=\"$switcher\"/>"});
  dir.Write("game/stage/b.cmml",
            "<resourcelist name=\"usr\">\r\n <link src=\"" + names.link + "\"/>\r\n"
            " <resourcelist name=\"gen\">\r\n  <generator className=\"B\" name=\"$b\"/>\r\n"
            " </resourcelist>\r\n</resourcelist>\r\n");
  dir.Write("game/stage/sub/Classes.vordares", "<resourcelist name=\"classes\">\r\n <class name=\"B\" src=\"" +
                                                   names.source + "\"/>\r\n</resourcelist>\r\n");
  dir.Write("game/stage/sub/more/B.vorda", "extends classes.game.Char; function main() { print(\"page b\"); }");
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(4);
  EXPECT_EQ(printed, std::vector<std::string>{"page b"});
  EXPECT_TRUE(reported.empty()) << reported.front();
  // The kernel holds the page in its own form, whatever the name's form.
  EXPECT_TRUE(SamePath(CurrentPagePath(), ToKernelPath(At("game/stage/b.cmml")))) << CurrentPagePath();
}

// A page that is not there is told in the platform's form, whichever
// separator the script used.
TEST_F(KernelTest, AMissingPageIsToldInThePlatformsForm) {
  WritePage("a.cmml", {"Switcher=extends classes.game.Char; function main() { goto(\"gone\\\\Page.cmml\"); }"},
            {"<generator className=\"Switcher\" name=\"$switcher\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(4);
  ASSERT_FALSE(reported.empty());
  EXPECT_NE(reported.front().find(At("game/gone/Page.cmml") + " does not exist."), std::string::npos)
      << reported.front();
}

// In a script's text "\\" is one backslash; in a page's attribute "\" is.
INSTANTIATE_TEST_SUITE_P(
    Names, PageNamesTest,
    ::testing::Values(NamedFiles{"stage/b.cmml", "sub/Classes.vordares", "more/B.vorda"},
                      NamedFiles{"stage\\\\b.cmml", "sub\\Classes.vordares", "more\\B.vorda"},
                      NamedFiles{"stage\\\\b.cmml", "sub/Classes.vordares", "more\\B.vorda"},
                      NamedFiles{"STAGE/B.CMML", "SUB\\classes.VORDARES", "MORE/b.vorda"},
                      NamedFiles{"./stage/../stage\\\\b.cmml", "./sub/../sub\\Classes.vordares", ".\\more/B.vorda"},
                      NamedFiles{"../game/stage/b.cmml", "sub/more/../Classes.vordares", "more/B.vorda"},
                      NamedFiles{"..\\\\GAME\\\\stage/b.cmml", "sub/Classes.vordares", "more/B.vorda"},
                      NamedFiles{"{dir}/game/stage/b.cmml", "sub/Classes.vordares", "more/B.vorda"}));

}  // namespace
}  // namespace vorda
