// "Run from the start" (F9): an edited class runs at once, a broken edit
// leaves the running page alone, classes built on a changed one follow it,
// and no object outlives its class's code.
#include "kernel/page_restart.h"

#include "kernel/kernel_fixture.h"
#include "runtime/globals.h"

namespace vorda {
namespace {

using test::KernelTest;

// Adds helpers for pages of one Talker character, for rewriting a class's source between runs, and
// for reading an integer global.
class PageRestartTest : public KernelTest {
 protected:
  // A page of one character of class Talker whose source is `source`.
  void StartTalker(const std::string& source) {
    WritePage("a.cmml", {"Talker=" + source}, {"<generator className=\"Talker\" name=\"$talker\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start());
  }
  // Rewrites only game/<cls>.vorda and leaves the page file as it is, so a restart has to notice
  // the changed class source by itself.
  void Edit(const std::string& cls, const std::string& source) { dir.Write("game/" + cls + ".vorda", source); }
  int32_t Global(const char* name) {
    TValue* slot = GlobalSlot(name);
    // A missing global or one that is not an integer gives -1, so a count check fails plainly
    // instead of reading a bad slot.
    return slot && slot->tag == vtInt ? slot->IntPayload() : -1;
  }
};

// main prints once and then loops on frame() forever, so each printed line marks one start of the
// story: "v1" from Start and "v2" only if the restart ran the new code.
TEST_F(PageRestartTest, AnEditedClassRunsAfterTheRestart) {
  StartTalker("extends classes.game.Char; function main() { print(\"v1\"); while (1) frame(); }");
  Frames(3);
  Edit("Talker", "extends classes.game.Char; function main() { print(\"v2\"); while (1) frame(); }");
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_TRUE(outcome.restarted);
  EXPECT_EQ(outcome.recompiled, std::vector<std::string>{"Talker"});
  EXPECT_FALSE(outcome.globalsCleared);
  Frames(3);
  EXPECT_EQ(printed, (std::vector<std::string>{"v1", "v2"}));
  // gtest streams the message only when the check fails, so front() is called only when there is
  // at least one report.
  EXPECT_TRUE(reported.empty()) << reported.front();
}

// The old story adds 1 to $ticks each frame and the fixed one adds 100, so two frames after the
// fix give before + 200, which only the new code can produce.
TEST_F(PageRestartTest, ABrokenEditIsReportedAndTheOldPageGoesOnUntilItIsFixed) {
  StartTalker("extends classes.game.Char; function main() { while (1) { $ticks = $ticks + 1; frame(); } }");
  SetGlobal("$ticks", TValue::Int(0));
  Frames(3);
  Edit("Talker", "extends classes.game.Char; function main() { while (1) { $ticks = ; frame(); } }");
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_FALSE(outcome.restarted);
  EXPECT_EQ(outcome.failures, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Syntax Error"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("Talker.vorda:1:"), std::string::npos) << boxes[0];
  // The baseline is read after the failed restart, so the next three frames must each add exactly
  // 1 from the untouched old page.
  int32_t before = Global("$ticks");
  Frames(3);
  EXPECT_EQ(Global("$ticks"), before + 3);

  Edit("Talker", "extends classes.game.Char; function main() { while (1) { $ticks = $ticks + 100; frame(); } }");
  outcome = RunFromTheStart();
  EXPECT_TRUE(outcome.restarted);
  before = Global("$ticks");
  Frames(2);
  EXPECT_EQ(Global("$ticks"), before + 200);
}

// A generator's inst_ value is compiled as an expression, so "1+" fails there and the report names
// the generator, the field and the page file.
TEST_F(PageRestartTest, AGeneratorValueThatNoLongerCompilesKeepsTheRunningPage) {
  const std::string talker =
      "Talker=extends classes.game.Char; function main() { while (1) { $ticks = $ticks + step; frame(); } }";
  WritePage("a.cmml", {talker}, {"<generator className=\"Talker\" name=\"$talker\" inst_step=\"1\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  SetGlobal("$ticks", TValue::Int(0));
  Frames(2);
  WritePage("a.cmml", {talker}, {"<generator className=\"Talker\" name=\"$talker\" inst_step=\"1+\"/>"});
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_FALSE(outcome.restarted);
  EXPECT_EQ(outcome.failures, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("generator $talker, field step (\"1+\")"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("a.cmml:"), std::string::npos) << boxes[0];
  int32_t before = Global("$ticks");
  Frames(3);
  EXPECT_EQ(Global("$ticks"), before + 3);  // the old page goes on
}

// Talker runs its main once, so "score 41" comes from the first start (40 + 1) and "now 42" shows
// that $score kept 41 across the restart; Idle is unchanged and is not in the recompiled list.
TEST_F(PageRestartTest, GlobalsKeepTheirValuesAndUnchangedSourcesAreNotCompiledAgain) {
  WritePage("a.cmml",
            {"Talker=extends classes.game.Char; function main() { $score = $score + 1; print(\"score \" + $score); }",
             "Idle=extends classes.game.Char; function main() { }"},
            {"<generator className=\"Talker\" name=\"$talker\"/>", "<generator className=\"Idle\" name=\"$idle\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  SetGlobal("$score", TValue::Int(40));
  Frames(2);
  Edit("Talker", "extends classes.game.Char; function main() { $score = $score + 1; print(\"now \" + $score); }");
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_EQ(outcome.recompiled, std::vector<std::string>{"Talker"});
  Frames(2);
  EXPECT_EQ(printed, (std::vector<std::string>{"score 41", "now 42"}));
}

// Only Base's file is edited, adding greeting ahead of hello, yet Derived must be recompiled too
// so that its call to hello reaches "base v2".
TEST_F(PageRestartTest, AClassBuiltOnAChangedOneIsCompiledAgainWithIt) {
  WritePage("a.cmml",
            {"Base=extends classes.game.Char; function hello() { return \"base v1\"; }",
             "Derived=extends Base; function main() { print(hello()); }"},
            {"<generator className=\"Derived\" name=\"$derived\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  Frames(2);
  Edit("Base", "extends classes.game.Char; function greeting() { return \"unused\"; }\n"
               "function hello() { return \"base v2\"; }");
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_TRUE(outcome.restarted);
  EXPECT_EQ(outcome.recompiled, (std::vector<std::string>{"Base", "Derived"}));
  Frames(2);
  EXPECT_EQ(printed, (std::vector<std::string>{"base v1", "base v2"}));
  EXPECT_TRUE(reported.empty()) << reported.front();
}

// $kept holds the Talker object past the page, so the restart clears the globals before Talker is
// recompiled and the new main sees null.
TEST_F(PageRestartTest, AnObjectHeldBeyondThePageDropsEveryObjectBeforeItsClassIsCompiledAgain) {
  StartTalker("extends classes.game.Char; function main() { $kept = this; print(\"v1\"); }");
  Frames(2);
  Edit("Talker",
       "extends classes.game.Char;\n"
       "function main() { if ($kept == null) print(\"v2 empty\"); else print(\"v2 kept\"); }");
  RestartOutcome outcome = RunFromTheStart();
  EXPECT_TRUE(outcome.restarted);
  EXPECT_TRUE(outcome.globalsCleared);
  Frames(2);
  EXPECT_EQ(printed, (std::vector<std::string>{"v1", "v2 empty"}));
}

// With no Start there is no page, and the call reports no restart.
TEST_F(PageRestartTest, WithoutAPageNothingHappens) {
  EXPECT_FALSE(RunFromTheStart().restarted);
}

}  // namespace
}  // namespace vorda
