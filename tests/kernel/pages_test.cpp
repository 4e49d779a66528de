// Pages running in the kernel: characters made by generators, page
// switches between frames, design mode, and pages that fail.
#include <algorithm>

#include "kernel/kernel_fixture.h"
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
  EXPECT_NE(all.find("Syntax error: "), std::string::npos) << all;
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
  EXPECT_NE(all.find("Syntax error: "), std::string::npos) << all;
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
      {"<resourcelist name=\"usr\">\r\n <resourcelist name=\"classes\">\r\n  <class na", "ends before its tags are closed"},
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
    TearDown();
    SetUp();
    printed.clear();
    reported.clear();
    boxes.clear();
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

}  // namespace
}  // namespace vorda
