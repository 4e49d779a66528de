// The frame loop on a clock the test sets: how many frames an idle call
// runs, which one draws, what is caught up and what is forgiven, and a page
// switch in the middle of the frames.
#include "kernel/frame_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "screen/game_window.h"
#include "kernel/pages.h"
#include "resources/project_manager.h"
#include "runtime/runtime_fixture.h"
#include "screen/screen_context.h"

namespace vorda {
namespace {

using test::Assembler;

// Time the test sets; sleeps are recorded, not slept.
class TestClock final : public Clock {
 public:
  double NowMs() override { return now; }
  void Sleep(int32_t ms) override { sleeps.push_back(ms); }
  double now = 0;
  std::vector<int32_t> sleeps;
};

class TestWindow final : public GameWindow {
 public:
  void ClearDisplayList() override { ++cleared; }
  void DrawAll() override { ++drawn; }
  int cleared = 0;
  int drawn = 0;
};

// What each frame of the root process saw: whether it was the drawn one.
std::vector<bool> g_frames;
bool g_requestInFirstFrame = false;

void NoteFrame(TValue*, int32_t, int32_t) {
  g_frames.push_back(CurrentFrameLoop()->DrawFrame());
  if (g_requestInFirstFrame && g_frames.size() == 1) RequestPage("missing.cmml", false);
}

void EndFrame(TValue*, int32_t, int32_t) {
  if (TProcess* process = CurrentProcess()) process->Suspend();
}

class FrameLoopTest : public test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_frames.clear();
    g_requestInFirstFrame = false;
    // The root: forever { noteFrame(); endFrame(); }
    TRTTI* boot = classes.Make("Boot", {}, object);
    TNativeFunction* note = classes.AddNative(boot, "noteFrame", &NoteFrame);
    TNativeFunction* end = classes.AddNative(boot, "endFrame", &EndFrame);
    Assembler body;
    body.Op(Op_PushThis).Op(Op_NativeCall, {0, note->GetHandle()}).Op(Op_Pop);
    body.Op(Op_PushThis).Op(Op_NativeCall, {0, end->GetHandle()}).Op(Op_Pop);
    body.Op(Op_Jump, {static_cast<uint32_t>(-body.Here())}).Op(Op_Halt);
    classes.SetBody(boot, body);
    PageRun().root = TProcess::Create(NewObjectValue(boot), {}, "");
    loop.autoRun = true;
    loop.soundTick = [this] { ++soundTicks; };
    SetCurrentFrameLoop(&loop);
  }
  void TearDown() override {
    if (PageRun().root) TProcess::Free(PageRun().root);
    PageRun().root = nullptr;
    RuntimeTest::TearDown();
  }

  TestClock clock;
  TestWindow window;
  FrameLoop loop{clock, window};
  int soundTicks = 0;
};

TEST_F(FrameLoopTest, FortyMillisecondsRunTwoFramesAndOnlyTheSecondDraws) {
  clock.now = 40;
  EXPECT_FALSE(loop.IdleCall());
  EXPECT_EQ(g_frames, (std::vector<bool>{false, true}));
  EXPECT_EQ(loop.FramesRun(), 2u);
  EXPECT_DOUBLE_EQ(loop.LastFrameTime(), 34);  // 6 ms carry over
  EXPECT_EQ(loop.FrameHistory(), "2000000000");
  EXPECT_EQ(window.cleared, 1);
  EXPECT_EQ(window.drawn, 1);
  EXPECT_EQ(soundTicks, 1);
}

TEST_F(FrameLoopTest, AfterAStallAtMostSevenFramesRunAndTheRestIsForgiven) {
  clock.now = 1000;
  loop.IdleCall();
  EXPECT_EQ(g_frames.size(), 7u);
  EXPECT_EQ(loop.FrameHistory()[0], static_cast<char>('0' + 58));
  EXPECT_DOUBLE_EQ(loop.LastFrameTime(), 58 * 17);
  clock.now = 1000 + 17;  // the next call is not a burst
  g_frames.clear();
  loop.IdleCall();
  EXPECT_EQ(g_frames.size(), 1u);
}

TEST_F(FrameLoopTest, LessThanAFrameRunsAndDrawsNothingButTicksAndSleeps) {
  loop.sleepTime = 3;
  clock.now = 10;
  EXPECT_FALSE(loop.IdleCall());
  EXPECT_TRUE(g_frames.empty());
  EXPECT_EQ(window.drawn, 0);
  EXPECT_EQ(soundTicks, 1);
  EXPECT_EQ(clock.sleeps, std::vector<int32_t>{3});
  EXPECT_EQ(loop.FrameHistory(), "0000000000");
}

TEST_F(FrameLoopTest, WhileAutoRunIsOffTheClockIsRebasedSoNothingIsCaughtUp) {
  loop.autoRun = false;
  clock.now = 500;
  EXPECT_TRUE(loop.IdleCall());
  EXPECT_TRUE(g_frames.empty());
  EXPECT_DOUBLE_EQ(loop.LastFrameTime(), 500);
  loop.autoRun = true;
  clock.now = 520;
  loop.IdleCall();
  EXPECT_EQ(g_frames.size(), 1u);
}

TEST_F(FrameLoopTest, APageSwitchInTheFirstOfThreeFramesEndsTheFramesAndDrawsNothing) {
  g_requestInFirstFrame = true;
  clock.now = 3 * 17;
  loop.IdleCall();
  EXPECT_EQ(g_frames.size(), 1u);
  EXPECT_EQ(loop.FramesRun(), 0u);
  EXPECT_EQ(window.drawn, 0);
  // The switch was carried out at the end of the call: the old root is gone
  // and the missing page was reported.
  EXPECT_FALSE(PageRequestPending());
  EXPECT_EQ(PageRun().root, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("missing.cmml does not exist."), std::string::npos) << boxes[0];
}

TEST_F(FrameLoopTest, WhileAMessageBoxWaitsNoFrameRunsAndNothingIsCaughtUpAfter) {
  bool boxOpen = true;
  loop.waitingForUser = [&] { return boxOpen; };
  clock.now = 500;
  EXPECT_TRUE(loop.IdleCall());
  EXPECT_TRUE(g_frames.empty());
  EXPECT_TRUE(loop.Paused());
  EXPECT_DOUBLE_EQ(loop.LastFrameTime(), 500);
  boxOpen = false;
  clock.now = 520;
  EXPECT_FALSE(loop.IdleCall());
  EXPECT_EQ(g_frames.size(), 1u);
  EXPECT_FALSE(loop.Paused());
}

// An error that escapes a frame (here: from the sound's tick) leaves
// auto-run on, so a headless run goes on at the next call.
TEST_F(FrameLoopTest, AfterAnEscapedErrorTheNextCallRunsFramesAgain) {
  bool fail = true;
  loop.soundTick = [&] {
    if (fail) throw std::runtime_error("tick failed");
  };
  clock.now = 20;
  loop.IdleCall();
  EXPECT_TRUE(loop.soundSilenced);
  EXPECT_TRUE(loop.autoRun);
  EXPECT_FALSE(Screen().loading.Visible());  // headless: there is none
  fail = false;
  clock.now = 40;
  EXPECT_FALSE(loop.IdleCall());
  EXPECT_EQ(g_frames.size(), 2u);
}

// With a window the loading window shows again and starts the game two
// seconds later.
TEST_F(FrameLoopTest, AnEscapedErrorShowsTheLoadingWindowWhichSwitchesAutoRunOnLater) {
  LoadingWindow& loading = Screen().loading;
  loading.Use(320, 120);
  loading.Hooks().switchAutoRunOn = [this] { loop.autoRun = true; };
  loop.soundTick = [] { throw std::runtime_error("tick failed"); };
  clock.now = 1000;
  loop.IdleCall();
  EXPECT_TRUE(loading.Visible());
  loop.autoRun = false;  // paused meanwhile: the loading window resumes the game
  loading.Step(2999);
  EXPECT_FALSE(loop.autoRun);
  loading.Step(3000);
  EXPECT_TRUE(loop.autoRun);
  EXPECT_FALSE(loading.Visible());
}

// The frame loop hands the dialogs their answers before the frames run.
TEST_F(FrameLoopTest, EveryCallAnswersTheOpenDialogsBeforeTheFramesRun) {
  const std::string caption = "t";
  Screen().dialogs.input.Open(&caption, nullptr, nullptr);
  loop.autoRun = false;  // also on the idle path
  loop.IdleCall();
  EXPECT_EQ(Screen().dialogs.input.Status(), InputDialog::kCancelled);
}

TEST(VirtualClockTest, EveryIdleCallIsOneFrameLater) {
  VirtualClock clock;
  EXPECT_DOUBLE_EQ(clock.NowMs(), 0);
  clock.OnIdleCall(17);
  clock.Sleep(1000);  // takes no time
  clock.OnIdleCall(17);
  EXPECT_DOUBLE_EQ(clock.NowMs(), 34);
}

}  // namespace
}  // namespace vorda
