// The main screen's logic without a window: mouse presses turned into calls
// on the objects under the pointer, the object menu of design mode, the
// drawing method natives, full-screen centring, the busy indicator and the
// screen globals kept in step with the window.
#include <gtest/gtest.h>


#include "screen/letter_box.h"
#include "screen/main_screen.h"
#include "screen/screen_script_fixture.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "support/source_files.h"

namespace vorda::test {
namespace {

// Records what the screen asks of its window.
class RecordingPresenter final : public FramePresenter {
 public:
  void Present(const Surface&, Rect client, Rect destination) override {
    ++presented;
    lastClient = client;
    lastDestination = destination;
  }
  void ResizeClient(int32_t width, int32_t height) override { resizedTo = {width, height}; }
  void MoveWindow(int32_t x, int32_t y) override { movedTo = {x, y}; }
  void SetCaption(const std::string& utf8Caption) override { caption = utf8Caption; }
  bool IsActive() const override { return true; }
  void DisplaySize(int32_t& width, int32_t& height) const override {
    width = display.x;
    height = display.y;
  }

  int presented = 0;
  Rect lastClient, lastDestination;
  Point resizedTo{-1, -1}, movedTo{-1, -1}, display{200, 100};
  std::string caption;
};

// The kernel as the tests set it.
class TestHost : public ScreenHost {
 public:
  bool KernelReady() override { return kernelReady; }
  bool NoPageRunning() override { return noPageRunning; }
  bool DesignMode() override { return design; }
  bool Booting() override { return false; }
  void RunIdleCall() override {}

  bool kernelReady = true, noPageRunning = false, design = false;
};

class MainScreenTest : public ScreenScriptTest {
 protected:
  void SetUp() override {
    ScreenScriptTest::SetUp();
    CompileWithNatives("Sprite", ReadSourceFile("kernel/scr/Sprite.vorda"), SpriteNatives());
    Compile("Hero",
            "extends Sprite;"
            "function mouseDown(x, y, l, r) { $downs = $downs + 1; $downX = x; $downY = y; $downRight = r; }");
    CompileWithNatives("Window", ReadSourceFile("kernel/lang/Window.vorda"), WindowNatives());
    screen.SetPresenter(&presenter);
    screen.SetHost(&host);
    screen.Create();
    Targets().drawFrame = true;
    ASSERT_EQ(Eval("extends Object; $downs = 0; $emptyDowns = 0;"), 0);
  }
  void TearDown() override {
    screen.ClearDisplayList();
    ScreenScriptTest::TearDown();
  }

  void Run(const std::string& statements) { ASSERT_EQ(Eval("extends Object; " + statements), 0) << statements; }
  int32_t GlobalNumber(const std::string& name) {
    TResource* global = root->Lookup(name);
    return global && global->ValueRef() ? ToInt(*global->ValueRef()) : -1;
  }

  RecordingPresenter presenter;
  TestHost host;
  MainScreen screen;
  bool& kernelReady = host.kernelReady;
  bool& noPageRunning = host.noPageRunning;
  bool& design = host.design;
};

TEST_F(MainScreenTest, APressCallsEachObjectUnderThePointerOnce) {
  // Two overlapping rectangles of one hero, one of another elsewhere.
  Run("$hero = new Hero(); $hero.rect(0, 0, 20, 20); $hero.rect(5, 5, 25, 25);"
      "$other = new Hero(); $other.rect(100, 100, 120, 120);");
  screen.MouseDown(10, 12, true, false);
  EXPECT_EQ(GlobalNumber("$downs"), 1);
  EXPECT_EQ(GlobalNumber("$downX"), 10);
  EXPECT_EQ(GlobalNumber("$downY"), 12);
  EXPECT_EQ(Global("$_tmp_cur_select"), Global("$hero"));
}

TEST_F(MainScreenTest, APressOnNothingGoesToTheMouseEventObject) {
  Compile("Catcher", "extends Object; function onDown(x, y, l, r) { $emptyDowns = $emptyDowns + 1; $downRight = r; }");
  Run("$hero = new Hero(); $hero.rect(0, 0, 20, 20); $_mouse_event = new Catcher();");
  screen.MouseDown(300, 300, false, true);
  EXPECT_EQ(GlobalNumber("$emptyDowns"), 1);
  EXPECT_EQ(GlobalNumber("$downRight"), 1);
  EXPECT_EQ(GlobalNumber("$downs"), 0);
  EXPECT_EQ(GlobalNumber("$_tmp_cur_select"), 0);
  // Without a mouse event object a press on nothing is harmless.
  Run("$_mouse_event = 0;");
  screen.MouseDown(300, 300, true, false);
  EXPECT_EQ(GlobalNumber("$emptyDowns"), 1);
}

TEST_F(MainScreenTest, AClickOnAnObjectThatDoesNotListenIsQuiet) {
  Compile("Scenery", "extends Sprite;");
  Run("$tree = new Scenery(); $tree.rect(0, 0, 20, 20);");
  screen.MouseDown(10, 10, true, false);
  screen.MouseUp(true, false);
  EXPECT_EQ(Global("$_tmp_cur_select"), Global("$tree"));
  EXPECT_EQ(Reports(), "");
}

TEST_F(MainScreenTest, InFullScreenAPressIsTakenBackByTheCentringOffset) {
  screen.SetFullScreen(true);
  Run("$screenWidth = 64; $screenHeight = 48;");
  screen.DrawAll();
  // Display 200×100, game 64×48: centred at (68, 26).
  EXPECT_EQ(screen.CentringOffset().x, 68);
  EXPECT_EQ(screen.CentringOffset().y, 26);
  EXPECT_EQ(presenter.lastDestination.left, 68);
  EXPECT_EQ(presenter.lastDestination.top, 26);
  EXPECT_EQ(presenter.lastDestination.right, 200 - 68);
  // The game's 64×48 are shown 1:1, not the whole client area squeezed in.
  EXPECT_EQ(presenter.lastClient.Width(), 64);
  EXPECT_EQ(presenter.lastClient.Height(), 48);
  EXPECT_EQ(presenter.lastDestination.Width(), 64);
  EXPECT_EQ(presenter.lastDestination.Height(), 48);
  Run("$hero = new Hero(); $hero.rect(0, 0, 10, 10);");
  screen.MouseDown(68 + 3, 26 + 4, true, false);
  EXPECT_EQ(GlobalNumber("$downs"), 1);
  EXPECT_EQ(GlobalNumber("$downX"), 3);
  EXPECT_EQ(GlobalNumber("$downY"), 4);
}

// Scaled full screen: a 320 x 240 game on a 1024 x 768 display is shown
// three times as large (the largest whole number that fits), centred with
// bars of 32 and 24; presses anywhere in a game pixel's 3 x 3 square reach
// that pixel, and "1" (or leaving it) goes back to 1:1.
TEST_F(MainScreenTest, ScaledFullScreenFitsTheLargestWholeScaleAndTakesPressesBack) {
  presenter.display = {1024, 768};
  screen.SetFullScreen(true);
  Run("$screenWidth = 320; $screenHeight = 240; $w = new Window(); $w.setFullScreenScale(\"fit\");");
  EXPECT_TRUE(screen.FullScreenScaleFit());
  screen.DrawAll();
  EXPECT_EQ(screen.FullScreenScale(), 3);
  EXPECT_EQ(presenter.lastClient.Width(), 320);
  EXPECT_EQ(presenter.lastClient.Height(), 240);
  EXPECT_EQ(presenter.lastDestination.left, 32);
  EXPECT_EQ(presenter.lastDestination.top, 24);
  EXPECT_EQ(presenter.lastDestination.right, 992);
  EXPECT_EQ(presenter.lastDestination.bottom, 744);
  EXPECT_EQ(screen.EventPosition({17, 14}).x, 32 + 51);
  EXPECT_EQ(screen.EventPosition({17, 14}).y, 24 + 42);
  // A hero over game pixels (0, 0) to (35, 29): the last of them is the
  // display's 3 x 3 square from (137, 111); the next pixel is not the hero's.
  Run("$hero = new Hero(); $hero.rect(0, 0, 36, 30);");
  for (Point display : {Point{32 + 105, 24 + 87}, Point{32 + 107, 24 + 89}}) {
    Run("$downs = 0;");
    screen.MouseDown(display.x, display.y, true, false);
    EXPECT_EQ(GlobalNumber("$downs"), 1) << display.x << "," << display.y;
    EXPECT_EQ(GlobalNumber("$downX"), 35);
    EXPECT_EQ(GlobalNumber("$downY"), 29);
  }
  Run("$downs = 0;");
  screen.MouseDown(32 + 108, 24 + 87, true, false);
  EXPECT_EQ(GlobalNumber("$downs"), 0) << "the next game pixel";

  // Values other than fit and 1 change nothing; 1 goes back to 1:1.
  Run("$w.setFullScreenScale(2); $w.setFullScreenScale(\"big\");");
  EXPECT_TRUE(screen.FullScreenScaleFit());
  Run("$w.setFullScreenScale(1);");
  screen.DrawAll();
  EXPECT_EQ(screen.FullScreenScale(), 1);
  EXPECT_EQ(presenter.lastDestination.left, 352);
  EXPECT_EQ(presenter.lastDestination.Width(), 320);
}

// The letter box for shapes of display and game.
TEST(LetterBoxTest, TheLargestWholeScaleThatFitsCentredWithBars) {
  struct Case {
    Point display, game;
    bool fit;
    int32_t scale;
    Point offset;
  } cases[] = {
      {{1024, 768}, {320, 240}, true, 3, {32, 24}},
      {{1920, 1080}, {320, 240}, true, 4, {320, 60}},   // the height decides
      {{1920, 1080}, {640, 200}, true, 3, {0, 240}},    // the width decides
      {{1024, 768}, {320, 240}, false, 1, {352, 264}},  // 1:1
      {{800, 600}, {1024, 768}, true, 1, {-112, -84}},  // too large: 1:1 from its centre
      {{1024, 768}, {0, 0}, true, 1, {512, 384}},
  };
  for (const Case& c : cases) {
    LetterBox box = PlaceOnDisplay(c.display, c.game, c.fit);
    EXPECT_EQ(box.scale, c.scale) << c.game.x << "x" << c.game.y;
    EXPECT_EQ(box.offset.x, c.offset.x) << c.game.x << "x" << c.game.y;
    EXPECT_EQ(box.offset.y, c.offset.y) << c.game.x << "x" << c.game.y;
  }
  // Back from the display: a bar left of the game is below 0, not 0.
  LetterBox box = PlaceOnDisplay({1024, 768}, {320, 240}, true);
  EXPECT_EQ(box.ToGame({31, 24}).x, -1);
  EXPECT_EQ(box.ToGame({32, 24}).x, 0);
  EXPECT_EQ(box.ToGame({991, 743}).x, 319);
  EXPECT_EQ(box.ToGame({991, 743}).y, 239);
  EXPECT_EQ(box.ToGame(box.ToDisplay({100, 50})).x, 100);
}

TEST(LetterBoxTest, ScalesAsWritten) {
  EXPECT_EQ(ParseScaleFit("fit"), std::optional<bool>(true));
  EXPECT_EQ(ParseScaleFit("FIT"), std::optional<bool>(true));
  EXPECT_EQ(ParseScaleFit("1"), std::optional<bool>(false));
  for (const char* other : {"", "2", "fit ", "0"}) EXPECT_FALSE(ParseScaleFit(other).has_value()) << other;
}

// Options > Full: into full screen and back. Scripts read "$fullScreen";
// in full screen the game is centred and presses are taken back; out of it
// the game fills the window again and presses arrive as they are.
TEST_F(MainScreenTest, FullScreenTogglesTheGlobalTheCentringAndThePresses) {
  Run("$screenWidth = 64; $screenHeight = 48; $hero = new Hero(); $hero.rect(0, 0, 10, 10);");
  screen.SetFullScreen(true);
  EXPECT_TRUE(screen.FullScreen());
  EXPECT_EQ(GlobalNumber("$fullScreen"), 1);
  EXPECT_EQ(screen.CentringOffset().x, 68) << "centred at once, before the next frame";
  EXPECT_EQ(screen.CentringOffset().y, 26);
  screen.DrawAll();
  EXPECT_EQ(presenter.lastDestination.left, 68);
  screen.SetFullScreen(false);
  EXPECT_FALSE(screen.FullScreen());
  EXPECT_EQ(GlobalNumber("$fullScreen"), 0);
  EXPECT_EQ(screen.CentringOffset().x, 0);
  EXPECT_EQ(screen.CentringOffset().y, 0);
  screen.DrawAll();
  EXPECT_EQ(presenter.lastDestination.left, 0);
  EXPECT_EQ(presenter.lastDestination.top, 0);
  screen.MouseDown(3, 4, true, false);
  EXPECT_EQ(GlobalNumber("$downX"), 3);
  EXPECT_EQ(GlobalNumber("$downY"), 4);
  // Before the kernel is ready (a start in full screen) no global is set.
  kernelReady = false;
  Run("$fullScreen = 7;");
  screen.SetFullScreen(true);
  EXPECT_EQ(GlobalNumber("$fullScreen"), 7);
}

TEST_F(MainScreenTest, TheObjectMenuOpensOnARightClickWithoutMovementInDesignMode) {
  struct Case {
    const char* what;
    bool design;
    bool moveBetween;
    bool expected;
  } cases[] = {
      {"a still click in design mode", true, false, true},
      {"a click with movement in design mode", true, true, false},
      {"a still click while playing", false, false, false},
  };
  for (const Case& c : cases) {
    design = c.design;
    screen.MouseMove(40, 40, false, false);
    screen.MouseDown(40, 40, false, true);
    if (c.moveBetween) screen.MouseMove(48, 40, false, true);
    screen.MouseUp(false, true);
    EXPECT_EQ(screen.TakeObjectMenuRequest(), c.expected) << c.what;
    EXPECT_FALSE(screen.TakeObjectMenuRequest()) << c.what << ": cleared when read";
  }
}

// The design view takes a step after a press and after a release in design
// mode, and none while the game plays.
TEST_F(MainScreenTest, DesignModeClicksAskForADesignStep) {
  int steps = 0;
  screen.SetDesignStep([&steps] { ++steps; });
  design = false;
  screen.MouseDown(40, 40, true, false);
  screen.MouseUp(true, false);
  EXPECT_EQ(steps, 0);
  design = true;
  screen.MouseDown(40, 40, true, false);
  EXPECT_EQ(steps, 1);
  screen.MouseUp(true, false);
  EXPECT_EQ(steps, 2);
}

TEST_F(MainScreenTest, TheDrawModeNativeTakesOnlyTheThreeMethods) {
  struct Case {
    int mode;
    DrawMethod expected;
  } cases[] = {{2, DrawMethod::B}, {4, DrawMethod::B}, {0, DrawMethod::B}, {-1, DrawMethod::B},
               {3, DrawMethod::C}, {1, DrawMethod::A}};
  for (const Case& c : cases) {
    Run("$w = new Window(); $w.setDrawMode(" + std::to_string(c.mode) + ");");
    EXPECT_EQ(screen.Method(), c.expected) << c.mode;
  }
}

TEST_F(MainScreenTest, TheWindowNativesSizeAndPlaceTheWindow) {
  Run("$w = new Window(); $w.setSize(320, 240); $w.setPos(15, 25);");
  EXPECT_EQ(screen.ClientWidth(), 320);
  EXPECT_EQ(screen.DrawingHeight(), 240);
  EXPECT_FALSE(screen.FollowWindowSize());
  EXPECT_EQ(presenter.resizedTo.x, 320);
  EXPECT_EQ(presenter.resizedTo.y, 240);
  EXPECT_EQ(presenter.movedTo.x, 15);
  EXPECT_EQ(GlobalNumber("$windowX"), 15);
  EXPECT_EQ(GlobalNumber("$windowY"), 25);
  // Nonsense sizes are refused.
  Run("$w.setSize(0, -5);");
  EXPECT_EQ(screen.ClientWidth(), 320);
  EXPECT_GE(screen.BackSurface().Width(), 320);
  // Asked to follow, the window's size is the script's again once resized.
  Run("$w.setSize(300, 200, 1);");
  EXPECT_TRUE(screen.FollowWindowSize());
  screen.Resized(500, 400);
  EXPECT_EQ(GlobalNumber("$screenWidth"), 500);
}

TEST_F(MainScreenTest, ScreenGlobalsFollowTheWindowOrTheWindowFollowsThem) {
  screen.Resized(400, 300);
  EXPECT_EQ(GlobalNumber("$screenWidth"), 400) << "spelled $ScreenWidth, found without regard to case";
  screen.DrawAll();
  EXPECT_EQ(GlobalNumber("$screenHeight"), 300);

  screen.SetFollowWindowSize(false);
  Run("$screenWidth = 256; $screenHeight = 128;");
  screen.DrawAll();
  EXPECT_EQ(screen.ClientWidth(), 256);
  EXPECT_EQ(screen.DrawingHeight(), 128);
  EXPECT_EQ(presenter.resizedTo.x, 256);
  // A resize by the user is undone while the script's size holds.
  screen.Resized(500, 500);
  EXPECT_EQ(screen.ClientWidth(), 256);
  EXPECT_EQ(presenter.resizedTo.y, 128);
}

TEST_F(MainScreenTest, TheBackgroundIsTheScriptsColourOnlyWhileAPageRuns) {
  screen.SetClientSize(32, 32);
  // Scripts give colours with red in the low byte.
  Run("$bgcolor = 1193046;");  // 0x123456
  screen.DrawAll();
  EXPECT_EQ(screen.BackSurface().ReadPixel(5, 5), 0x563412u);
  noPageRunning = true;
  screen.DrawAll();
  EXPECT_EQ(screen.BackSurface().ReadPixel(5, 5), 0xFFFFFFu);
}

TEST_F(MainScreenTest, TheBusyIndicatorBlinksInTheLowerRightCorner) {
  screen.SetClientSize(100, 80);
  screen.LayOut();
  int before = presenter.presented;
  screen.ShowBusy(true);
  EXPECT_EQ(screen.BackSurface().ReadPixel(100 - 20, 80 - 12), 0x11FF11u);
  screen.ShowBusy(true);
  EXPECT_EQ(screen.BackSurface().ReadPixel(100 - 20, 80 - 12), 0x001100u);
  EXPECT_EQ(presenter.presented, before + 2) << "each blink is shown at once";
  EXPECT_EQ(screen.BackSurface().ReadPixel(100 - 30, 80 - 12), 0xFFFFFFu) << "only the corner";
}

}  // namespace
}  // namespace vorda::test
