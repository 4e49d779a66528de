// Keys, joysticks and the mouse as scripts poll them, with the input
// injected by the test.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "device/input_source.h"
#include "screen/input_hooks.h"
#include "screen/joystick_state.h"
#include "screen/key_state.h"
#include "screen/screen_script_fixture.h"

namespace vorda::test {
namespace {

// The test's input device: each test fills in held keys, joystick readings and the cursor
// directly, and the natives reach them once SetUp installs this object as the current input
// source.
class InjectedInput final : public device::InputSource {
 public:
  bool KeyDown(int32_t key) override { return down.count(key) > 0; }
  // A joystick number with no entry reads as unplugged: the call answers false and leaves the
  // reading untouched, which is how the tests make a stick unreadable.
  bool ReadJoystick(int32_t number, device::JoystickReading& reading) override {
    auto found = joysticks.find(number);
    if (found == joysticks.end()) return false;
    reading = found->second;
    return true;
  }
  void CursorPosition(int32_t& x, int32_t& y) override {
    x = cursor.x;
    y = cursor.y;
  }
  void MoveCursor(int32_t x, int32_t y) override { cursor = {x, y}; }
  void ShowCursor(bool show) override { shown = show; }

  std::set<int32_t> down;
  std::map<int32_t, device::JoystickReading> joysticks;
  Point cursor;
  bool shown = true;
};

class InputNativesTest : public ScreenScriptTest {
 protected:
  // Counters, calibration and hooks are reset here and again in TearDown, because held keys count
  // up and the calibrated range widens across readings; state left from one test would shift the
  // numbers the next test expects.
  void SetUp() override {
    ScreenScriptTest::SetUp();
    CompileWithNatives("JoyStick",
                       "extends Object; native _n_getX; native _n_getY; native _n_left; native _n_right;"
                       "native _n_up; native _n_down; native _n_getButtons;",
                       JoyStickNatives());
    CompileWithNatives("MouseManager", "extends Object; native _n_moveCursor; native _n_showCursor; native _n_refreshXY;",
                       MouseManagerNatives());
    device::SetCurrentInputSource(&input);
    Keys().Reset();
    Joysticks().Reset();
    CurrentInputHooks() = {};
  }
  void TearDown() override {
    // The source is unset before the fixture that owns input is destroyed.
    device::SetCurrentInputSource(nullptr);
    Keys().Reset();
    Joysticks().Reset();
    CurrentInputHooks() = {};
    ScreenScriptTest::TearDown();
  }

  // Evaluates an expression; answers its value's text.
  std::string Value(const std::string& expression) {
    // A failing evaluation is reported with the expression. $r is still read afterwards, so a
    // failure shows up twice.
    EXPECT_EQ(Eval("extends Object; $r = " + expression + ";"), 0) << expression;
    return Global("$r");
  }
  // A joystick native, called by a JoyStick.
  std::string Stick(const std::string& call) {
    // The script extends JoyStick so that the _n_ natives declared by that class resolve.
    EXPECT_EQ(Eval("extends JoyStick; $r = " + call + ";"), 0) << call;
    return Global("$r");
  }

  InjectedInput input;
};

TEST_F(InputNativesTest, KeyNumbersAreTruncatedAndOutOfRangeReadsKeyZero) {
  struct {
    const char* argument;
    int32_t heldKey;
    const char* result;
  } cases[] = {{"300", 0, "1"}, {"-1", 0, "1"}, {"65.9", 65, "1"}, {"65.9", 66, "0"}, {"255", 255, "1"},
               {"\"65\"", 1, "1"}};
  for (const auto& c : cases) {
    // Without this reset, the counter of a key held in the previous case would carry over and the
    // expected "1" would become "2".
    Keys().Reset();
    input.down = {c.heldKey};
    EXPECT_EQ(Value(std::string("getkey(") + c.argument + ")"), c.result) << c.argument << " with " << c.heldKey;
  }
}

TEST_F(InputNativesTest, AHeldKeyCountsOncePerFrame) {
  std::vector<std::string> seen;
  auto frame = [&] {
    // getkey() with no argument starts a frame. Both reads of key 65 within one frame see the same
    // count, which rises by one per frame while the key is held and drops to 0 once it is
    // released: 1,1,2,2,3,3,0,0.
    ASSERT_EQ(Eval("extends Object; getkey(); $a = getkey(65); $b = getkey(65);"), 0);
    seen.push_back(Global("$a"));
    seen.push_back(Global("$b"));
  };
  input.down = {65};
  for (int i = 0; i < 3; ++i) frame();
  input.down.clear();
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "1", "2", "2", "3", "3", "0", "0"}));
}

TEST_F(InputNativesTest, InDesignModeEveryReadingPolls) {
  CurrentInputHooks().designMode = [] { return true; };
  input.down = {32};
  // In design mode each read polls and counts, so the two reads in one frame give 1 and then 2.
  ASSERT_EQ(Eval("extends Object; getkey(); $a = getkey(32); $b = getkey(32);"), 0);
  EXPECT_EQ(Global("$a"), "1");
  EXPECT_EQ(Global("$b"), "2");
}

TEST_F(InputNativesTest, KeysReadReleasedWhileInactiveOnlyWhenTheProjectSaysSo) {
  bool active = false;
  CurrentInputHooks().applicationActive = [&] { return active; };
  input.down = {65};
  EXPECT_EQ(Value("getkey(65)"), "1") << "keys still count while inactive by default";
  CurrentInputHooks().keysOffWhileInactive = true;
  // A new frame is started while the application is inactive. The key then reads 0, yet its
  // counter stays at 1, so once active again the next read gives 2.
  ASSERT_EQ(Eval("extends Object; getkey();"), 0);
  EXPECT_EQ(Value("getkey(65)"), "0");
  active = true;
  EXPECT_EQ(Value("getkey(65)"), "2") << "the counter was left as it was";
}

TEST_F(InputNativesTest, WithoutAJoystickEveryReadingIsZero) {
  for (const char* call : {"_n_getX(0)", "_n_getY(1)", "_n_left(0)", "_n_right(1)", "_n_up(0)", "_n_down(0)",
                           "_n_getButtons(0, 0)", "_n_getButtons(31, 1)"}) {
    EXPECT_EQ(Stick(call), "0") << call;
    // Each call is made twice: with nothing to read, the per-call counters must not advance.
    EXPECT_EQ(Stick(call), "0") << call << " again";
  }
}

TEST_F(InputNativesTest, DirectionsLieBeyondHalfWayFromTheCentreOfTheCalibratedRange) {
  // The range starts at 20000..45000: centre 32500, so left below 26250
  // and right above 38750; likewise up and down.
  struct {
    int32_t x, y;
    const char *left, *right, *up, *down;
  } cases[] = {{32500, 32500, "0", "0", "0", "0"}, {26249, 38751, "1", "0", "0", "1"},
               {26250, 38750, "0", "0", "0", "0"}, {38751, 26249, "0", "1", "1", "0"}};
  for (const auto& c : cases) {
    Joysticks().Reset();
    input.joysticks[1] = {c.x, c.y, 0};
    std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(Stick("_n_left(1)"), c.left) << at;
    EXPECT_EQ(Stick("_n_right(3)"), c.right) << at << " (joystick 3 is joystick 1)";
    EXPECT_EQ(Stick("_n_up(1)"), c.up) << at;
    EXPECT_EQ(Stick("_n_down(1)"), c.down) << at;
  }
}

TEST_F(InputNativesTest, AReadingWidensTheRangeBeforeTheDirectionsAreWorkedOut) {
  // x = 10000 lies below the starting minimum of 20000, so the range grows first. Left is then
  // judged against the new range and holds.
  input.joysticks[0] = {10000, 32500, 0};
  EXPECT_EQ(Stick("_n_left(0)"), "1");
  EXPECT_EQ(Joysticks().Calibration().minX, 10000);
  EXPECT_EQ(Stick("_n_getX(0)"), "10000");
  // With the range now 10000..45000 the left threshold is 18750.
  input.joysticks[0] = {20000, 32500, 0};
  EXPECT_EQ(Stick("_n_left(0)"), "0");
  // A joystick that cannot be read leaves everything as it was.
  input.joysticks.clear();
  EXPECT_EQ(Stick("_n_getX(0)"), "20000");
}

TEST_F(InputNativesTest, JoystickCountersAdvanceOnEveryCall) {
  // The stick is held left, and only bit 3 of the buttons is set. Every call counts up, with no
  // frame needed.
  input.joysticks[0] = {0, 32500, 1u << 3};
  EXPECT_EQ(Stick("_n_left(0)"), "1");
  EXPECT_EQ(Stick("_n_left(0)"), "2");
  EXPECT_EQ(Stick("_n_getButtons(3, 0)"), "1");
  EXPECT_EQ(Stick("_n_getButtons(35, 0)"), "2") << "button 35 is button 3";
  EXPECT_EQ(Stick("_n_getButtons(4, 0)"), "0");
  input.joysticks[0].buttons = 0;
  // Once the button is released its counter reads 0 again.
  EXPECT_EQ(Stick("_n_getButtons(3, 0)"), "0");
}

TEST_F(InputNativesTest, TheCursorIsInGameScreenCoordinates) {
  bool fullScreen = false;
  CurrentInputHooks().fullScreen = [&] { return fullScreen; };
  CurrentInputHooks().clientOrigin = [] { return Point{100, 200}; };
  CurrentInputHooks().centringOffset = [] { return Point{10, 20}; };
  input.cursor = {150, 230};
  // In a window the cursor is taken relative to the client origin: 150-100=50 and 230-200=30. In
  // full screen the centring offset is subtracted instead: 150-10=140 and 230-20=210.
  ASSERT_EQ(Eval("extends MouseManager; _n_refreshXY(0);"), 0);
  EXPECT_EQ(Global("$mouseX"), "50");
  EXPECT_EQ(Global("$mouseY"), "30");
  fullScreen = true;
  ASSERT_EQ(Eval("extends MouseManager; _n_refreshXY(0);"), 0);
  EXPECT_EQ(Global("$mouseX"), "140");
  EXPECT_EQ(Global("$mouseY"), "210");

  // Moves go the other way: in full screen the centring offset is added (5+10=15, 6+20=26), and in
  // a window the client origin is added (105, 206).
  ASSERT_EQ(Eval("extends MouseManager; _n_moveCursor(0, 5, 6); _n_showCursor(0, 0);"), 0);
  EXPECT_EQ(input.cursor.x, 15);
  EXPECT_EQ(input.cursor.y, 26);
  EXPECT_FALSE(input.shown);
  fullScreen = false;
  // The last move passes only one coordinate, and the cursor is expected to stay at 105, 206.
  ASSERT_EQ(Eval("extends MouseManager; _n_moveCursor(0, 5, 6); _n_showCursor(0, 1); _n_moveCursor(0, 9);"), 0);
  EXPECT_EQ(input.cursor.x, 105);
  EXPECT_EQ(input.cursor.y, 206);
  EXPECT_TRUE(input.shown);
}

}  // namespace
}  // namespace vorda::test
