// The loading window's timer rule: the bar it draws while it shows, and the
// moment it switches auto-run on (two seconds shown and the kernel ready).
#include "screen/loading_window.h"

#include <gtest/gtest.h>

namespace vorda::test {
namespace {

// Use(320, 120) gives the window a 320-pixel-wide bar. The hooks read and count the fixture's
// fields, so each test steers the kernel and quitting state by setting plain members.
class LoadingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Use(320, 120);
    LoadingWindowHooks& hooks = window.Hooks();
    hooks.kernelReady = [this] { return kernelReady; };
    hooks.quitting = [this] { return quitting; };
    hooks.switchAutoRunOn = [this] { ++autoRunSwitches; };
  }

  LoadingWindow window;
  bool kernelReady = true;
  bool quitting = false;
  int autoRunSwitches = 0;
};

TEST_F(LoadingWindowTest, TheBarGrowsWithTheTimeShownAcrossTwoSeconds) {
  const double shownAt = 5000;
  window.Show(shownAt);
  EXPECT_TRUE(window.Visible());
  EXPECT_TRUE(window.TimerEnabled());
  struct {
    double elapsed;
    int32_t bar;
  } steps[] = {{0, 0}, {100, 16}, {500, 80}, {1000, 160}, {1500, 240}, {1999, 319}};
  for (const auto& step : steps) {
    window.Step(shownAt + step.elapsed);
    EXPECT_EQ(window.BarWidth(), step.bar) << step.elapsed;
    EXPECT_TRUE(window.Visible()) << step.elapsed;
  }
  EXPECT_EQ(autoRunSwitches, 0);
  window.Step(shownAt + 2000);
  EXPECT_EQ(autoRunSwitches, 1);
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(window.TimerEnabled());
  window.Step(shownAt + 2100);  // the timer is off: nothing more happens
  EXPECT_EQ(autoRunSwitches, 1);
}

TEST_F(LoadingWindowTest, AfterTwoSecondsItWaitsForTheKernelToBeReady) {
  kernelReady = false;
  window.Show(0);
  // Two seconds have passed, but with the kernel not ready the window keeps waiting and stays
  // visible. The first step after the kernel is ready switches auto-run on.
  window.Step(2000);
  window.Step(4000);
  EXPECT_EQ(autoRunSwitches, 0);
  EXPECT_TRUE(window.Visible());
  kernelReady = true;
  window.Step(4100);
  EXPECT_EQ(autoRunSwitches, 1);
  EXPECT_FALSE(window.Visible());
}

TEST_F(LoadingWindowTest, ShowingAgainStartsTheTwoSecondsAndTheBarOver) {
  window.Show(0);
  window.Step(2500);
  ASSERT_FALSE(window.Visible());
  window.Show(10000);  // after a run-time error
  EXPECT_EQ(window.BarWidth(), 0);
  // Timing now counts from 10000, so 11000 is half way (160) and 12000 brings the second switch.
  window.Step(11000);
  EXPECT_EQ(window.BarWidth(), 160);
  EXPECT_EQ(autoRunSwitches, 1);
  window.Step(12000);
  EXPECT_EQ(autoRunSwitches, 2);
}

TEST_F(LoadingWindowTest, NothingHappensWhileQuittingOrWithTheTimerOff) {
  window.Step(3000);  // never shown: the timer is off
  EXPECT_EQ(autoRunSwitches, 0);
  window.Show(0);
  // While quitting, steps neither grow the bar nor switch auto-run on.
  quitting = true;
  window.Step(1000);
  window.Step(3000);
  EXPECT_EQ(window.BarWidth(), 0);
  EXPECT_EQ(autoRunSwitches, 0);
}

TEST_F(LoadingWindowTest, ClosedForGoodItNeverShowsAgainButStillStartsTheGame) {
  window.Show(0);
  window.Close();
  EXPECT_TRUE(window.ClosedForGood());
  EXPECT_FALSE(window.Visible());
  // Although closed, the timer is still running: at 2000 ms it switches auto-run on. A later Show
  // neither makes the window visible nor starts the timer.
  window.Step(2000);
  EXPECT_EQ(autoRunSwitches, 1);
  window.Show(5000);
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(window.TimerEnabled());
}

TEST(LoadingWindowNotInUseTest, WithoutAWindowItIsNeverShown) {
  LoadingWindow window;
  int switches = 0;
  window.Hooks().switchAutoRunOn = [&switches] { ++switches; };
  // Use was never called, so Show has nothing to display and the timer never fires.
  window.Show(0);
  window.Step(2500);
  EXPECT_FALSE(window.InUse());
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(switches, 0);
}

}  // namespace
}  // namespace vorda::test
