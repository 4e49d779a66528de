// The debugger on a running page, driven as the window's buttons drive it:
// the stop routine entered by "breakExec", a step running exactly one
// instruction, going on, stopping a process, breakpoints on source lines,
// stepping over a line, running to an address, stopping at a run-time
// error, the process view, and closing the window while stopped.
#include "tools/debugger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kernel/kernel_fixture.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/interpreter.h"

namespace vorda::test {
namespace {

// What the window's user does at each stop, one action per wait; with no
// action left the program goes on. Records what the debugger showed.
class ScriptedStops : public tools::DebugStopHost {
 public:
  // One stop as the test saw it: the debugger's stop reason and source line, a copy of the
  // instruction listing shown at that moment, and how many lines the program had printed by then.
  // Comparing printedSoFar between two stops shows how much ran in between.
  struct Seen {
    std::string reason;
    int32_t line = 0;
    std::vector<std::string> listing;
    size_t printedSoFar = 0;
  };

  // Keeps references to the debugger and to the fixture's printed lines, so both must outlive this
  // host; printedSoFar reads the live vector at each stop.
  ScriptedStops(tools::TFormDebug& debugger, const std::vector<std::string>& printed)
      : debugger_(debugger), printed_(printed) {}

  // Called by the debugger at each stop. It records a Seen before acting, so the listing and line
  // are the ones the user would see. It then hands the stop to the next scripted action, or calls
  // Run when none is left, and returns that action's answer. An action returning false ends the
  // program, as the test that closes the window shows.
  bool WaitWhileStopped() override {
    seen.push_back({debugger_.StopReason(), debugger_.Source().line, debugger_.listOpr, printed_.size()});
    // Once the script is used up, every later stop is recorded and let go on. That is how the
    // breakpoint test, which sets no actions, still collects one Seen per pass.
    if (next_ >= actions.size()) {
      debugger_.Run();
      return true;
    }
    return actions[next_++](debugger_);
  }

  // Used in order, one per stop; next_ only moves forward, so an action never runs twice.
  std::vector<std::function<bool(tools::TFormDebug&)>> actions;
  std::vector<Seen> seen;

 private:
  tools::TFormDebug& debugger_;
  const std::vector<std::string>& printed_;
  size_t next_ = 0;
};

// The comma operator drops the void result and yields true, so these fit the action signature and
// mean "keep the program alive".
bool Step(tools::TFormDebug& d) { return d.Step(), true; }
bool StepLine(tools::TFormDebug& d) { return d.StepLine(), true; }
bool GoOn(tools::TFormDebug& d) { return d.Run(), true; }

// The members below depend on their declaration order: port is built on loop, the debugger on port
// and loop, and stops on the debugger and the inherited printed lines. Moving a member above what
// it uses would bind it to an unbuilt object.
class DebuggerTest : public KernelTest {
 protected:
  // A page of one character of class `name`, whose source lines are given.
  void WriteCharacter(const std::string& name, const std::vector<std::string>& lines) {
    // Joins the lines with newlines, so line numbers in the tests count from 1 at "extends ...".
    // The generator tag makes one instance named "$" plus the class name.
    std::string source;
    for (const std::string& line : lines) source += line + "\n";
    WritePage("a.cmml", {name + "=" + source}, {"<generator className=\"" + name + "\" name=\"$" + name + "\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
  }

  // True when the exact line was printed at least once.
  bool Printed(const std::string& line) const { return std::count(printed.begin(), printed.end(), line) > 0; }

  tools::DebuggerPort port{loop};
  tools::TFormDebug debugger{port, loop};
  ScriptedStops stops{debugger, printed};
};

// The address that starts a listing line ("0000001C:...").
std::string AddressOf(const std::string& line) { return line.substr(0, 8); }

// Step, Step, GoOn give three stops: breakExec on the fifth source line, then two "step" stops.
// After GoOn no actions remain, so the program runs freely.
TEST_F(DebuggerTest, BreakExecStopsAndAStepRunsExactlyOneInstruction) {
  WriteCharacter("Stepper", {"extends classes.game.Char;", "function main() {", "  var n;", "  n = 1;",
                             "  breakExec();", "  n = 2;", "  print(\"after \" + n);", "  frame();",
                             "  print(\"next frame\");", "}"});
  debugger.SetStopHost(&stops);
  stops.actions = {Step, Step, GoOn};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  ASSERT_EQ(stops.seen.size(), 3u);
  EXPECT_EQ(stops.seen[0].reason, "breakExec");
  EXPECT_EQ(stops.seen[0].line, 5) << "the stop is not on the line of breakExec";
  EXPECT_EQ(stops.seen[1].reason, "step");
  EXPECT_EQ(stops.seen[2].reason, "step");
  // Each step ran one instruction: the listing starts one line further on.
  for (size_t i = 1; i < stops.seen.size(); ++i) {
    // The earlier listing needs a second line, because the next stop's first line must equal it if
    // exactly one instruction ran.
    ASSERT_GE(stops.seen[i - 1].listing.size(), 2u);
    ASSERT_FALSE(stops.seen[i].listing.empty());
    EXPECT_EQ(stops.seen[i].listing.front(), stops.seen[i - 1].listing[1]) << "step " << i;
  }
  // Nothing was printed between the first and last stop, so two steps did not finish the
  // statements up to the print.
  EXPECT_EQ(stops.seen.back().printedSoFar, stops.seen.front().printedSoFar) << "a step ran a whole statement";
  // Run lets the program go on, into the next frame.
  EXPECT_TRUE(Printed("after 2"));
  EXPECT_TRUE(Printed("next frame"));
  EXPECT_FALSE(debugger.Stopped());
  // Once the program goes on, the per-slice step cap reads kDefaultSliceSteps.
  EXPECT_EQ(StepCap(), kDefaultSliceSteps);
}

// The stack and caption are copied inside the action because they are read while the debugger is
// stopped.
TEST_F(DebuggerTest, TheStackAndCaptionAreShownWhileStopped) {
  WriteCharacter("Stepper", {"extends classes.game.Char;", "function main() { var n; n = 41; breakExec(); }"});
  debugger.SetStopHost(&stops);
  std::vector<std::string> stack;
  std::string caption;
  stops.actions = {[&](tools::TFormDebug& d) {
    stack = d.listStack;
    caption = d.Caption();
    return GoOn(d);
  }};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  ASSERT_FALSE(stack.empty());
  // rfind with position 0 is a starts-with test: the last stack line must begin with "proc.sp =".
  EXPECT_EQ(stack.back().rfind("proc.sp =", 0), 0u);
  EXPECT_NE(std::find(stack.begin(), stack.end(), "41"), stack.end()) << "the local n is not on the stack view";
  EXPECT_EQ(caption, "Stopping");
  EXPECT_EQ(debugger.listFunc, std::vector<std::string>{"- Main -"});
}

// Stop while stopped: the action returns true and does not call Run. The next instruction stops
// again with "Stop pressed", and "after" is never printed.
TEST_F(DebuggerTest, StopHaltsTheStoppedProcess) {
  WriteCharacter("Stopped", {"extends classes.game.Char;", "function main() {", "  breakExec();",
                             "  print(\"after\");", "}"});
  debugger.SetStopHost(&stops);
  stops.actions = {[](tools::TFormDebug& d) { return d.Stop(), true; }};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  // At least two stops, because after the script runs out each later stop is recorded too.
  ASSERT_GE(stops.seen.size(), 2u);
  EXPECT_EQ(stops.seen[0].reason, "breakExec");
  // The next instruction of whichever script runs next stops again.
  EXPECT_EQ(stops.seen[1].reason, "Stop pressed");
  EXPECT_FALSE(Printed("after"));
}

// The only action returns false. The test expects a single stop, every process halted, and no line
// printed after breakExec.
TEST_F(DebuggerTest, ClosingTheWindowWhileStoppedEndsTheProgramAtOnce) {
  WriteCharacter("Closed", {"extends classes.game.Char;", "function main() {", "  breakExec();",
                            "  print(\"after\");", "}"});
  debugger.SetStopHost(&stops);
  stops.actions = {[](tools::TFormDebug&) { return false; }};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  EXPECT_EQ(stops.seen.size(), 1u);
  EXPECT_TRUE(AllProcessesHalted());
  EXPECT_FALSE(Printed("after"));
}

// Without SetStopHost there is no host to wait on. breakExec does not hold the program, which
// prints "after" and keeps the default step cap.
TEST_F(DebuggerTest, WithNowhereToWaitAStopGoesOnAtOnce) {
  WriteCharacter("Headless", {"extends classes.game.Char;", "function main() {", "  breakExec();",
                              "  print(\"after\");", "}"});
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  EXPECT_TRUE(Printed("after"));
  EXPECT_EQ(StepCap(), kDefaultSliceSteps);
}

TEST_F(DebuggerTest, ABreakpointStopsOncePerPassOfItsLineAndNowhereElse) {
  WriteCharacter("Looping", {"extends classes.game.Char;",                // 1
                             "function twice(x) {",                      // 2
                             "  return x * 2;",                          // 3
                             "}",                                        // 4
                             "function main() {",                        // 5
                             "  var i;",                                 // 6
                             "  i = 0;",                                 // 7
                             "  while (i < 3) {",                        // 8
                             "    i++;",                                 // 9
                             "    print(\"pass \" + twice(i));",         // 10
                             "  }",                                      // 11
                             "  while (1) { print(\"frame\"); frame(); }",  // 12
                             "}"});
  debugger.SetStopHost(&stops);
  ASSERT_TRUE(Start("game/a.cmml"));
  // The class's source file as the kernel names it.
  const std::string& path = FindClass("usr.classes.Looping")->sourcePath;
  debugger.ToggleBreakpoint(path, 10);
  debugger.ToggleBreakpoint(path, 12);
  Frames(4);
  std::vector<int32_t> lines;
  for (const auto& seen : stops.seen) {
    EXPECT_EQ(seen.reason, "breakpoint");
    lines.push_back(seen.line);
  }
  // Three passes of line 10 (not again after "twice" returns), then line 12
  // once in each frame its loop runs.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(lines.begin(), lines.begin() + 4), (std::vector<int32_t>{10, 10, 10, 12}));
  for (size_t i = 4; i < lines.size(); ++i) EXPECT_EQ(lines[i], 12);
  // Between the first two stops exactly one "pass" line was printed: one whole pass of the loop.
  EXPECT_EQ(stops.seen[1].printedSoFar, stops.seen[0].printedSoFar + 1) << "one pass between two stops";

  // Cleared, the program runs at full speed again.
  debugger.ToggleBreakpoint(path, 10);
  debugger.ToggleBreakpoint(path, 12);
  EXPECT_TRUE(debugger.Breakpoints().empty());
  EXPECT_EQ(StepCap(), kDefaultSliceSteps);
  size_t stopsBefore = stops.seen.size();
  Frames(3);
  EXPECT_EQ(stops.seen.size(), stopsBefore);
}

TEST_F(DebuggerTest, SteppingOverALineRunsItsCallsAndStopsOnTheNextLine) {
  WriteCharacter("Over", {"extends classes.game.Char;",       // 1
                          "function say(x) {",               // 2
                          "  print(\"say \" + x);",          // 3
                          "}",                               // 4
                          "function main() {",               // 5
                          "  breakExec();",                  // 6
                          "  say(1);",                       // 7
                          "  say(2);",                       // 8
                          "}"});
  debugger.SetStopHost(&stops);
  stops.actions = {StepLine, StepLine, GoOn};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  ASSERT_EQ(stops.seen.size(), 3u);
  EXPECT_EQ(stops.seen[0].line, 6);
  EXPECT_EQ(stops.seen[1].reason, "line stepped");
  EXPECT_EQ(stops.seen[1].line, 7);
  EXPECT_EQ(stops.seen[1].printedSoFar, stops.seen[0].printedSoFar);
  EXPECT_EQ(stops.seen[2].line, 8);
  EXPECT_EQ(stops.seen[2].printedSoFar, stops.seen[1].printedSoFar + 1) << "the call was not stepped over";
  EXPECT_TRUE(Printed("say 2"));
}

// ChooseListingLine(3) puts the fourth listing line into edit1, and RunTo goes on until that
// address is reached. The stop's listing then starts with that same line.
TEST_F(DebuggerTest, RunToStopsAtTheChosenAddress) {
  WriteCharacter("Target", {"extends classes.game.Char;", "function main() {", "  var n;", "  breakExec();",
                            "  n = 1;", "  n = 2;", "  n = 3;", "}"});
  debugger.SetStopHost(&stops);
  std::string chosen;
  stops.actions = {[&](tools::TFormDebug& d) {
    d.ChooseListingLine(3);
    chosen = d.edit1;
    d.RunTo();
    return true;
  }};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  ASSERT_EQ(stops.seen.size(), 2u);
  EXPECT_EQ(stops.seen[1].reason, "run to");
  ASSERT_FALSE(stops.seen[1].listing.empty());
  EXPECT_EQ(stops.seen[1].listing.front(), chosen);
  // eBreak holds "$" followed by the first eight characters, the address, of the chosen line.
  EXPECT_EQ(debugger.eBreak, "$" + AddressOf(chosen));
}

TEST_F(DebuggerTest, ARunTimeErrorStopsAtTheFailingLineOnlyWhenAsked) {
  WriteCharacter("Failing", {"extends classes.game.Char;", "function main() {", "  var a;", "  frame();",
                             "  a = 1 / 0;", "}"});
  debugger.SetStopHost(&stops);
  debugger.stopOnError = true;
  std::string message;
  stops.actions = {[&](tools::TFormDebug& d) {
    message = d.errorMessage;
    return GoOn(d);
  }};
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  ASSERT_EQ(stops.seen.size(), 1u);
  EXPECT_EQ(stops.seen[0].reason, "run-time error");
  EXPECT_EQ(stops.seen[0].line, 5);
  EXPECT_FALSE(message.empty());
  // Stopping is an addition, not a replacement: the error is still counted once, for the process
  // it ends.
  EXPECT_EQ(RunTimeErrorCount(), 1u) << "the error still ends the process";

  // A fresh kernel and a second debugger whose stopOnError is left untouched. With a host
  // attached, the same failing page must record no stop.
  NewKernel();
  tools::DebuggerPort otherPort{loop};
  tools::TFormDebug quiet{otherPort, loop};
  ScriptedStops none{quiet, printed};
  quiet.SetStopHost(&none);
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(3);
  EXPECT_TRUE(none.seen.empty()) << "stopped at an error with the switch off";
}

TEST_F(DebuggerTest, TheProcessViewListsEachCharacterWithItsLine) {
  WritePage("a.cmml",
            {"Walker=extends classes.game.Char;\nfunction main() {\n  while (1) {\n    frame();\n  }\n}\n"},
            {"<generator className=\"Walker\" name=\"$one\"/>", "<generator className=\"Walker\" name=\"$two\"/>",
             "<generator className=\"Walker\" name=\"$three\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start("game/a.cmml"));
  Frames(2);
  std::vector<tools::ProcessLine> processes = debugger.Processes();
  int walkers = 0;
  for (const tools::ProcessLine& line : processes) {
    // Other processes the kernel runs are skipped by class name, so the count covers only the
    // three walkers.
    if (line.className != "Walker") continue;
    ++walkers;
    EXPECT_EQ(line.state, "waiting");
    EXPECT_NE(line.place.find("Walker.vorda:4"), std::string::npos) << line.place;
  }
  EXPECT_EQ(walkers, 3);
}

// Without a started program there is no root process, and PressGc leaves the object list as it
// was.
TEST_F(DebuggerTest, TheGcButtonDoesNothingWithoutARootProcess) {
  debugger.listObj = {"kept"};
  debugger.PressGc();
  EXPECT_EQ(debugger.listObj, std::vector<std::string>{"kept"});
}

// DisplayCode reads eClass and eFunc. It fills listOpr with address-prefixed lines starting at
// 00000000, and listObj with link records, one of which names the print call in greet.
TEST_F(DebuggerTest, TheCodeOfAMethodIsShownWithItsLinkRecords) {
  WriteCharacter("Shown", {"extends classes.game.Char;", "function greet() { print(\"hello\"); }",
                           "function main() { greet(); }"});
  ASSERT_TRUE(Start("game/a.cmml"));
  debugger.eClass = "Shown";
  debugger.eFunc = "greet";
  debugger.DisplayCode();
  ASSERT_FALSE(debugger.listOpr.empty());
  EXPECT_EQ(debugger.listOpr.front().substr(0, 9), "00000000:");
  bool printLink = false;
  for (const std::string& line : debugger.listObj) printLink = printLink || line.find("info=print") != std::string::npos;
  EXPECT_TRUE(printLink) << "no link record names print";
  debugger.ChooseListingLine(0);
  EXPECT_EQ(debugger.eBreak, "$00000000");
}

// Show marks the window visible and lists resource names. The first is "<root>", and the class
// appears under its full "usr.classes" name.
TEST_F(DebuggerTest, ShowingTheWindowListsTheResourceNames) {
  WriteCharacter("Named", {"extends classes.game.Char;", "function main() { }"});
  ASSERT_TRUE(Start("game/a.cmml"));
  debugger.Show();
  EXPECT_TRUE(debugger.visible);
  ASSERT_FALSE(debugger.lFiles.empty());
  EXPECT_EQ(debugger.lFiles.front(), "<root>");
  EXPECT_NE(std::find(debugger.lFiles.begin(), debugger.lFiles.end(), "usr.classes.Named"), debugger.lFiles.end());
}

}  // namespace
}  // namespace vorda::test
