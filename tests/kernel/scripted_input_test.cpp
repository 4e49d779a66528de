// Reading an input file: each event's words, the expansions of press and
// click, frame order, the lines refused with their place, the key names the
// library's "$KEY_" globals use; and what the events do to the input source,
// the dialogs and the clock.
#include "kernel/scripted_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "screen/main_screen.h"

namespace vorda::test {
namespace {

using Kind = ScriptedEvent::Kind;

// Parses the text under the name "in.txt" and records a test failure carrying the parser's message
// if it is refused. It still returns whatever events were read, which may be none.
std::vector<ScriptedEvent> Parse(const std::string& text) {
  std::vector<ScriptedEvent> events;
  std::string error;
  EXPECT_TRUE(ParseScriptedInput(text, "in.txt", events, &error)) << error;
  return events;
}

// Expects the text to be refused, shows that text if it is accepted, and returns the error so that
// callers can check its place and its reason.
std::string Refusal(const std::string& text) {
  std::vector<ScriptedEvent> events;
  std::string error;
  EXPECT_FALSE(ParseScriptedInput(text, "in.txt", events, &error)) << text;
  return error;
}

// Each line is parsed on its own at frame 5, and fields that a case leaves at zero must read as
// zero.
TEST(ScriptedInputFile, EachEventIsRead) {
  struct Case {
    const char* line;
    Kind kind;
    int32_t key, pad, axis, x, y, value;
    const char* text;
  };
  // Key names ignore case ("space" reads as 32). A letter or digit reads as its character code
  // ("a" as 65, "7" as 55), and a bare number such as 200 is taken as the code itself. "mouse
  // down" without a place reads as -1, -1. The pad button, the dialog button and the late
  // milliseconds all go into value, and text after "dialog ok" or "dialog type" keeps its inner
  // blank.
  const Case cases[] = {
      {"5 key down LEFT", Kind::KeyDown, 37, 0, 0, 0, 0, 0, ""},
      {"5 KEY UP space", Kind::KeyUp, 32, 0, 0, 0, 0, 0, ""},
      {"5 key down a", Kind::KeyDown, 65, 0, 0, 0, 0, 0, ""},
      {"5 key down 7", Kind::KeyDown, 55, 0, 0, 0, 0, 0, ""},
      {"5 key down F12", Kind::KeyDown, 123, 0, 0, 0, 0, 0, ""},
      {"5 key down NUMPAD3", Kind::KeyDown, 99, 0, 0, 0, 0, 0, ""},
      {"5 key down 200", Kind::KeyDown, 200, 0, 0, 0, 0, 0, ""},
      {"5 mouse move 10 20", Kind::MouseMove, 0, 0, 0, 10, 20, 0, ""},
      {"5 mouse down right", Kind::MouseDown, 2, 0, 0, -1, -1, 0, ""},
      {"5 mouse down left 3 4", Kind::MouseDown, 1, 0, 0, 3, 4, 0, ""},
      {"5 mouse up left", Kind::MouseUp, 1, 0, 0, 0, 0, 0, ""},
      {"5 pad 1 axis y 0", Kind::PadAxis, 0, 1, 1, 0, 0, 0, ""},
      {"5 pad 0 button 3 down", Kind::PadButtonDown, 0, 0, 0, 0, 0, 3, ""},
      {"5 dialog ok Alice Smith", Kind::DialogOk, 0, 0, 0, 0, 0, 0, "Alice Smith"},
      {"5 dialog ok", Kind::DialogOk, 0, 0, 0, 0, 0, 0, ""},
      {"5 dialog button 4", Kind::DialogButton, 0, 0, 0, 0, 0, 4, ""},
      {"5 dialog type two words", Kind::DialogType, 0, 0, 0, 0, 0, 0, "two words"},
      {"5 dialog close", Kind::DialogClose, 0, 0, 0, 0, 0, 0, ""},
      {"5 focus lost", Kind::FocusLost, 0, 0, 0, 0, 0, 0, ""},
      {"5 late 250  # a slow frame", Kind::Late, 0, 0, 0, 0, 0, 250, ""},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedEvent> events = Parse(c.line);
    ASSERT_EQ(events.size(), 1u) << c.line;
    const ScriptedEvent& e = events[0];
    EXPECT_EQ(e.frame, 5) << c.line;
    EXPECT_EQ(e.kind, c.kind) << c.line;
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.pad, c.pad) << c.line;
    // The axis is compared only for pad axis events, and x and y only for mouse move and down. The
    // zeros in the other rows are not asserted for these fields.
    if (c.kind == Kind::PadAxis) {
      EXPECT_EQ(e.axis, c.axis) << c.line;
    }
    if (c.kind == Kind::MouseMove || c.kind == Kind::MouseDown) {
      EXPECT_EQ(e.x, c.x) << c.line;
      EXPECT_EQ(e.y, c.y) << c.line;
    }
    EXPECT_EQ(e.value, c.value) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
  }
}

TEST(ScriptedInputFile, PressAndClickComeUpAgainAndEventsAreInFrameOrder) {
  // Comment lines, blank lines and CRLF endings are all accepted. "press SPACE 3" at frame 10
  // gives a KeyDown at 10 and a KeyUp at 13, while "click left" at frame 2 gives a MouseDown at 2
  // and a MouseUp at 3.
  std::vector<ScriptedEvent> events = Parse(
      "# comment\n"
      "10 press SPACE 3\r\n"
      "\n"
      "2 click left 5 6\n"
      "2 key down UP\n");
  // The press and the click give two events each and the key down gives one, so there are five.
  // They are sorted by frame, and the two frame-2 events keep the order they had in the file.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, Kind::MouseDown);
  EXPECT_EQ(events[0].frame, 2);
  EXPECT_EQ(events[1].kind, Kind::KeyDown) << "events of one frame keep their order";
  EXPECT_EQ(events[2].kind, Kind::MouseUp);
  EXPECT_EQ(events[2].frame, 3);
  EXPECT_EQ(events[3].kind, Kind::KeyDown);
  EXPECT_EQ(events[3].frame, 10);
  EXPECT_EQ(events[4].kind, Kind::KeyUp);
  EXPECT_EQ(events[4].frame, 13);
}

TEST(ScriptedInputFile, ALineThatCannotBeReadIsToldWithItsPlace) {
  // Frame 0 is refused like a missing frame, and a press count of 0 is refused. A check hash of
  // nine digits fails just as non-hex text does.
  const std::pair<const char*, const char*> cases[] = {
      {"key down LEFT", "a line starts with the frame"},
      {"0 key down LEFT", "a line starts with the frame"},
      {"3 key down LEFTT", "no key is named LEFTT"},
      {"3 key sideways LEFT", "key is followed by down or up"},
      {"3 press SPACE 0", "1 or more"},
      {"3 mouse move 10", "two whole numbers"},
      {"3 mouse down middle", "left or right"},
      {"3 pad 2 axis x 0", "the pad is 0 or 1"},
      {"3 pad 0 axis x 70000", "0 to 65535"},
      {"3 dialog button 5", "1 to 4"},
      {"3 jump", "no event is called 'jump'"},
      {"3 key down LEFT now", "more follows"},
      {"3 late -5", "milliseconds"},
      {"3 time soon", "milliseconds"},
      {"3 check xyz", "hexadecimal"},
      {"3 check 123456789", "hexadecimal"},
      {"3 check 0a0b0c0d nothex", "second hash is in hexadecimal"},
      {"3 seed -1", "0 or more"},
  };
  for (const auto& [line, why] : cases) {
    std::string error = Refusal(std::string("1 key down UP\n") + line + "\n");
    EXPECT_EQ(error.rfind("in.txt:2: \"", 0), 0u) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

// A recording's own events: its seed, each turn's time, and its checks
// (those written before the globals were checked hold the screen's hash only).
TEST(ScriptedInputFile, ARecordingsSeedTimesAndChecksAreKept) {
  std::vector<ScriptedEvent> events;
  std::string error;
  // The seed 4000000000 is above the signed 32-bit range and must survive whole, and the time 12.5
  // keeps its fraction.
  ASSERT_TRUE(ParseScriptedInput("# vorda recording 1\n1 seed 4000000000\n1 time 12.5\n2 time 30\n"
                                 "60 check 0A0B0C0D 00000001\n120 check ffffffff\n",
                                 "in.txt", events, &error))
      << error;
  ScriptedInput input(std::move(events));
  EXPECT_EQ(input.Seed(), 4000000000u);
  EXPECT_EQ(input.TimeOf(1), 12.5);
  EXPECT_EQ(input.TimeOf(2), 30.0);
  EXPECT_FALSE(input.TimeOf(3).has_value());
  std::optional<RecordedCheck> at60 = input.CheckAfter(60);
  ASSERT_TRUE(at60.has_value());
  // Hashes are kept in lower case: "0A0B0C0D" reads back as "0a0b0c0d".
  EXPECT_EQ(at60->screen, "0a0b0c0d");
  EXPECT_EQ(at60->globals, "00000001");
  std::optional<RecordedCheck> at120 = input.CheckAfter(120);
  ASSERT_TRUE(at120.has_value());
  EXPECT_EQ(at120->screen, "ffffffff");
  EXPECT_EQ(at120->globals, "") << "a check without the globals' hash checks the screen alone";
  // CheckAfter matches only the exact frame of a check, and LastFrame is the highest frame in the
  // file.
  EXPECT_FALSE(input.CheckAfter(61).has_value());
  EXPECT_EQ(input.LastFrame(), 120);
}

// The names the file takes are the library's: every "$KEY_NAME = code" of
// kernel/game/Keys.vorda reads as that code.
TEST(ScriptedInputFile, KeyNamesAreTheLibrarysKeyGlobals) {
  std::ifstream keys(std::string(VORDA_SOURCE_DIR) + "/kernel/game/Keys.vorda");
  ASSERT_TRUE(keys) << "kernel/game/Keys.vorda";
  std::stringstream text;
  text << keys.rdbuf();
  std::string source = text.str();
  // Captures each name (capitals and digits only) and its decimal code. The key names are parsed
  // exactly as the library spells them.
  std::regex assignment(R"(\$KEY_([A-Z0-9]+) = (\d+);)");
  int checked = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), assignment); it != std::sregex_iterator(); ++it) {
    std::vector<ScriptedEvent> events = Parse("1 key down " + (*it)[1].str());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, std::stoi((*it)[2].str())) << (*it)[1].str();
    ++checked;
  }
  // A floor of 80 matches keeps a regex that silently matches nothing from passing the test.
  EXPECT_GT(checked, 80) << "the key globals were not found";
}

TEST(ScriptedInput, KeysPadsFocusAndLatenessFollowTheFrames) {
  ScriptedInput input(Parse("2 key down A\n3 key up A\n2 pad 1 axis x 0\n2 pad 1 button 2 down\n"
                            "4 focus lost\n5 focus regained\n4 late 40\n4 late 10\n"));
  MainScreen screen;
  device::JoystickReading pad;
  // Frame 1 has no events, so its lateness is 0, A is up and pad 1 reads as absent.
  EXPECT_EQ(input.Apply(1, screen).lateMs, 0);
  EXPECT_FALSE(input.KeyDown(65));
  EXPECT_FALSE(input.ReadJoystick(1, pad)) << "a pad nobody touched reads as absent";
  input.Apply(2, screen);
  EXPECT_TRUE(input.KeyDown(65));
  ASSERT_TRUE(input.ReadJoystick(1, pad));
  EXPECT_EQ(pad.x, 0);
  // After frame 2 the pad's x is set to 0, its y was never set and reads 32767, and its buttons
  // read 2.
  EXPECT_EQ(pad.y, 32767) << "an axis not set rests in the middle";
  EXPECT_EQ(pad.buttons, 2u);
  input.Apply(3, screen);
  EXPECT_FALSE(input.KeyDown(65));
  // Frame 4's two late lines add up, 40 + 10 = 50. "focus lost" makes the input inactive until
  // "focus regained" at frame 5, the last frame, after which the input is finished.
  EXPECT_EQ(input.Apply(4, screen).lateMs, 50) << "the late milliseconds of a frame add up";
  EXPECT_FALSE(input.Active());
  input.Apply(5, screen);
  EXPECT_TRUE(input.Active());
  EXPECT_TRUE(input.Finished());
}

TEST(ScriptedInput, DialogAnswersGoToTheDialogThatIsOpen) {
  ScriptedInput input(Parse("1 dialog ok Bob\n2 dialog cancel\n3 dialog close\n4 dialog type hi\n"));
  MainScreen screen;
  Dialogs dialogs;
  using Answer = DialogAnswer::Kind;
  // Collects the kinds of the answers that Answers hands out for the dialogs as they stand now,
  // and each call drains the answers it returns.
  auto kinds = [&] {
    std::vector<Answer> list;
    for (const DialogAnswer& answer : input.Answers(dialogs)) list.push_back(answer.kind);
    return list;
  };
  input.Apply(1, screen);
  // With no dialog open, "dialog ok Bob" gives an InputType answer followed by an InputOk.
  EXPECT_EQ(kinds(), (std::vector<Answer>{Answer::InputType, Answer::InputOk}));
  EXPECT_TRUE(kinds().empty()) << "an answer is given once";
  // With the select dialog open, "dialog cancel" answers as a SelectPress and "dialog close" as a
  // SelectClose. "dialog type" gives only an InputType.
  dialogs.select.Open("Sure?", "Quit", {"Yes", "No", "null", "null"});
  input.Apply(2, screen);
  EXPECT_EQ(kinds(), (std::vector<Answer>{Answer::SelectPress}));
  dialogs.select.Open("Sure?", "Quit", {"Yes", "No", "null", "null"});
  input.Apply(3, screen);
  EXPECT_EQ(kinds(), (std::vector<Answer>{Answer::SelectClose}));
  input.Apply(4, screen);
  EXPECT_EQ(kinds(), (std::vector<Answer>{Answer::InputType}));
}

}  // namespace
}  // namespace vorda::test
