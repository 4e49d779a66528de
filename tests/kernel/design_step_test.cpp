// The design view's step: the page's root runs once with the sprites
// recorded afresh and the screen is drawn; a step asked for inside a step,
// or with no page running, does nothing; a page switch in design mode shows
// the new page at once.
#include "kernel/design_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/kernel_fixture.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "screen/sprite_targets.h"

namespace vorda::test {
namespace {

// Counts what a step asks of the window; a redraw may ask for a step
// itself, as a window does that redraws in design mode.
class CountingWindow final : public GameWindow {
 public:
  void ClearDisplayList() override { ++cleared; }
  void DrawAll() override {
    ++drawn;
    if (stepWhileDrawing) DesignStep();
  }

  int cleared = 0;
  int drawn = 0;
  bool stepWhileDrawing = false;
};

class DesignStepTest : public KernelTest {
 protected:
  // A page whose one character says when design mode draws it and when
  // its story runs.
  void StartMarkedPage() {
    WritePage("a.cmml",
              {"Mark=extends classes.game.Char;"
               " function main() { print(\"story\"); }"
               " function designDraw() { $draws = $draws + 1; print(\"drawn \" + $draws + \" at \" + x); }"},
              {"<generator className=\"Mark\" name=\"$mark\" inst_x=\"40\" inst_y=\"30\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start("", true));
    ASSERT_TRUE(PageRun().designMode);
    ASSERT_TRUE(EvaluateSource("extends Object; $draws = 0;"));
    SetPageWindow(&counting);
  }
  void TearDown() override { SetPageWindow(nullptr); }

  CountingWindow counting;
};

TEST_F(DesignStepTest, AStepRunsTheRootOnceAndDrawsTheScreen) {
  StartMarkedPage();
  Targets().drawFrame = false;
  Preempted() = true;
  DesignStep();
  EXPECT_EQ(printed, (std::vector<std::string>{"drawn 1 at 40"}));
  EXPECT_EQ(counting.cleared, 1);
  EXPECT_EQ(counting.drawn, 1);
  EXPECT_TRUE(Targets().drawFrame) << "the step's sprites were not recorded";
  EXPECT_FALSE(Preempted());
  DesignStep();
  EXPECT_EQ(printed, (std::vector<std::string>{"drawn 1 at 40", "drawn 2 at 40"}));
  EXPECT_EQ(counting.drawn, 2);
  EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(DesignStepTest, AStepAskedForInsideAStepDoesNothing) {
  StartMarkedPage();
  counting.stepWhileDrawing = true;
  DesignStep();
  EXPECT_EQ(printed, (std::vector<std::string>{"drawn 1 at 40"}));
  EXPECT_EQ(counting.cleared, 1);
  EXPECT_EQ(counting.drawn, 1);
  // The mark is gone once the step is over: the next one runs.
  counting.stepWhileDrawing = false;
  DesignStep();
  EXPECT_EQ(printed.size(), 2u);
}

TEST_F(DesignStepTest, WithoutARootProcessAStepOnlyClearsThePreemption) {
  StartMarkedPage();
  ResetRun();
  ASSERT_EQ(PageRun().root, nullptr);
  Preempted() = true;
  DesignStep();
  EXPECT_FALSE(Preempted());
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(counting.cleared, 0);
  EXPECT_EQ(counting.drawn, 0);
}

TEST_F(DesignStepTest, APageSwitchInDesignModeDrawsTheNewPageAtOnce) {
  StartMarkedPage();
  WritePage("b.cmml",
            {"Other=extends classes.game.Char;"
             " function main() { print(\"story\"); }"
             " function designDraw() { print(\"b drawn at \" + x + \",\" + y); }"},
            {"<generator className=\"Other\" name=\"$other\" inst_x=\"7\" inst_y=\"9\"/>"});
  RequestPage("b.cmml", true);
  ServicePageRequest();
  EXPECT_TRUE(PageRun().designMode);
  EXPECT_EQ(printed.back(), "b drawn at 7,9");
  EXPECT_EQ(counting.drawn, 1);
  for (const std::string& line : printed) EXPECT_NE(line, "story");
}

// In design mode the frame loop keeps drawing the page: every character
// shows itself where its generator put it, and no story runs.
TEST_F(DesignStepTest, TheFrameLoopShowsEveryCharacterInDesignMode) {
  StartMarkedPage();
  Frames(3);
  EXPECT_EQ(printed, (std::vector<std::string>{"drawn 1 at 40", "drawn 2 at 40", "drawn 3 at 40"}));
}

}  // namespace
}  // namespace vorda::test
