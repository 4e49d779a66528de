// The debugger's port on a running page: each seam reaches the attached
// debugger, holding stops the scripts, and detaching lets the game run on as
// if no debugger had been there.
#include "tools/debugger_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kernel_fixture.h"
#include "runtime/interpreter.h"

namespace vorda::test {
namespace {

// Counts what it hears; holds the frame loop when its step budget is spent,
// as a debugger does when it stops at a step.
class RecordingDebugger : public tools::Debugger {
 public:
  explicit RecordingDebugger(tools::DebuggerPort& port) : port_(port) {}
  void StepBudgetSpent() override {
    ++budgetsSpent;
    port_.Hold(true);
    port_.LimitSteps(0);
  }
  void ProjectFiles(const std::vector<std::string>& list) override { files = list; }
  void CollectorCheck(const std::string& line) override { checks.push_back(line); }

  int budgetsSpent = 0;
  std::vector<std::string> files;
  std::vector<std::string> checks;

 private:
  tools::DebuggerPort& port_;
};

class DebuggerPortTest : public KernelTest {
 protected:
  // A page whose one character counts its frames aloud.
  void WriteCountingPage() {
    WritePage("a.cmml", {"Counter=extends classes.game.Char; function main() { var n; n = 0;"
                         " while (1) { n++; print(\"frame \" + n); frame(); } }"},
              {"<generator className=\"Counter\" name=\"$counter\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
  }
};

TEST_F(DebuggerPortTest, TheProjectsFilesReachTheAttachedDebugger) {
  WriteCountingPage();
  tools::DebuggerPort port(loop);
  RecordingDebugger debugger(port);
  port.Attach(debugger);
  ASSERT_TRUE(Start("game/a.cmml"));
  ASSERT_FALSE(debugger.files.empty());
  EXPECT_EQ(debugger.files.front(), "$$$project files");
  bool named = false;
  for (const std::string& file : debugger.files) named = named || file.find("default.vordaprj") != std::string::npos;
  EXPECT_TRUE(named) << "the project file is not in the list";
}

TEST_F(DebuggerPortTest, ASpentStepBudgetStopsTheScriptsUntilReleased) {
  WriteCountingPage();
  tools::DebuggerPort port(loop);
  RecordingDebugger debugger(port);
  port.Attach(debugger);
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  ASSERT_FALSE(printed.empty());
  size_t before = printed.size();
  port.LimitSteps(5);  // a few instructions: spent inside the next frame
  Frames(5);
  EXPECT_EQ(debugger.budgetsSpent, 1);
  EXPECT_TRUE(port.Held());
  size_t whileHeld = printed.size();
  EXPECT_LE(whileHeld, before + 1) << "frames ran on after the debugger held them";
  Frames(3);
  EXPECT_EQ(printed.size(), whileHeld);
  port.Hold(false);
  Frames(3);
  EXPECT_GT(printed.size(), whileHeld);
}

TEST_F(DebuggerPortTest, DetachedTheGameRunsAsWithoutADebugger) {
  WriteCountingPage();
  tools::DebuggerPort port(loop);
  RecordingDebugger debugger(port);
  port.Attach(debugger);
  ASSERT_TRUE(Start("game/a.cmml"));
  port.LimitSteps(5);
  port.Hold(true);
  port.Detach();
  EXPECT_FALSE(port.Held());
  Frames(4);
  EXPECT_EQ(debugger.budgetsSpent, 0);
  EXPECT_EQ(printed, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "frame 4"}));
  EXPECT_EQ(StepCap(), kDefaultSliceSteps);
}

TEST_F(DebuggerPortTest, TheFrameLoopsCaptionAndPreemptionAreShown) {
  WriteCountingPage();
  tools::DebuggerPort port(loop);
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  EXPECT_EQ(port.Caption(), loop.Caption());
  EXPECT_FALSE(port.Caption().empty());
  EXPECT_EQ(port.PreemptedLabel(), "not Preempted");
}

}  // namespace
}  // namespace vorda::test
