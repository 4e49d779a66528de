/*
 * Reads a text file of timed input events and plays them into the game frame by frame.
 * ParseScriptedInput turns each line into ScriptedEvents and sorts them by frame. ScriptedInput's
 * constructor takes the seed, times and checks out of them. After StandInForDevices installs the
 * object in place of the devices, each Apply hands every event due by then to Carry, which changes
 * held keys and pads, calls the main screen's mouse handlers, sets the focus flag or queues dialog
 * events. Answers turns that queue into dialog answers on the dialogs' next call.
 */
#include "kernel/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "runtime/natives/random_generator.h"
#include "screen/input_hooks.h"
#include "screen/screen_context.h"
#include "screen/main_screen.h"

namespace vorda {
namespace {

// The key names of the "$KEY_" globals (kernel/game/Keys.vorda) without
// their prefix, with their virtual-key codes.
struct KeyName {
  // Upper case, without the "$KEY_" prefix; KeyCode compares the upper-cased word against it.
  const char* name;
  int32_t code;
};
constexpr KeyName kKeyNames[] = {
    {"BACKSPACE", 8}, {"TAB", 9},       {"RETURN", 13},    {"SHIFT", 16},     {"CONTROL", 17},  {"ALT", 18},
    {"PAUSE", 19},    {"CAPSLOCK", 20}, {"ESCAPE", 27},    {"SPACE", 32},     {"PAGEUP", 33},   {"PAGEDOWN", 34},
    {"END", 35},      {"HOME", 36},     {"LEFT", 37},      {"UP", 38},        {"RIGHT", 39},    {"DOWN", 40},
    {"INSERT", 45},   {"DELETE", 46},   {"MULTIPLY", 106}, {"ADD", 107},      {"SUBTRACT", 109}, {"DECIMAL", 110},
    {"DIVIDE", 111},  {"LSHIFT", 160},  {"RSHIFT", 161},   {"LCONTROL", 162}, {"RCONTROL", 163}, {"LALT", 164},
    {"RALT", 165},
};

// A key's code from its name ("LEFT", "A", "7", "F1", "NUMPAD0") or its
// number; -1 when there is none.
int32_t KeyCode(const std::string& word) {
  // Upper-casing first makes "left" and "Left" find "LEFT".
  std::string name(word);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const KeyName& key : kKeyNames)
    if (name == key.name) return key.code;
  // A single letter or digit is its own character code: "a" gives 65 and "7" gives 55, so a bare
  // digit is never read as a code number.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  int32_t number = 0;
  // Parses the whole view into `number`; fails on an empty view or trailing characters, which lets
  // "F" and "F1x" fall through.
  auto number_of = [&](std::string_view digits) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  // F1 to F12 map to 112 to 123: "F5" gives 111 + 5 = 116. "F13" is out of range, is not a plain
  // number either, and ends at -1.
  if (name.size() >= 2 && name[0] == 'F' && number_of(std::string_view(name).substr(1)) && number >= 1 && number <= 12)
    return 111 + number;
  if (name.rfind("NUMPAD", 0) == 0 && number_of(std::string_view(name).substr(6)) && number >= 0 && number <= 9)
    return 96 + number;
  // Raw codes need at least two digits to get here, since single digits were taken above; "13"
  // gives 13.
  if (number_of(name) && number > 0 && number < 256) return number;
  return -1;
}

// Reads one line's words; the rest of the line after `textFrom` words is
// kept whole as a text.
class LineReader {
 public:
  explicit LineReader(std::string line) : line_(std::move(line)) {}

  // Blanks are spaces and tabs only. Answers false when nothing is left, with `word` empty.
  bool Word(std::string& word) {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
    word = line_.substr(start, pos_ - start);
    return !word.empty();
  }
  // Fails on a missing word and on anything after the digits, as in "12x".
  bool Number(int64_t& value) {
    std::string word;
    if (!Word(word)) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
  }
  // Range-checked through the 64-bit read, so "3000000000" fails instead of wrapping.
  bool Number(int32_t& value) {
    int64_t wide = 0;
    if (!Number(wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
    value = static_cast<int32_t>(wide);
    return true;
  }
  // The rest of the line, without the blanks before it.
  std::string Rest() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    std::string rest = line_.substr(pos_);
    pos_ = line_.size();
    return rest;
  }
  // Looks ahead one word and puts the position back, so nothing is consumed.
  bool AtEnd() {
    std::string word;
    size_t saved = pos_;
    bool more = Word(word);
    pos_ = saved;
    return !more;
  }

 private:
  std::string line_;
  size_t pos_ = 0;
};

// Reads the event of one line (two for "press" and "click"); an empty
// answer and a message when it cannot.
std::string ReadEvent(LineReader& reader, int64_t frame, std::vector<ScriptedEvent>& out) {
  using Kind = ScriptedEvent::Kind;
  std::string word, what;
  reader.Word(word);
  word = platform::LowerAscii(word);
  auto event = [&](Kind kind) {
    ScriptedEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
  };
  // Sets e.key to -1 for an unknown name and answers the problem with that name.
  auto key = [&](ScriptedEvent& e) -> std::string {
    std::string name;
    if (!reader.Word(name)) return "a key's name is missing";
    e.key = KeyCode(name);
    return e.key < 0 ? "no key is named " + name : "";
  };
  auto button = [&](ScriptedEvent& e) -> std::string {
    std::string name;
    reader.Word(name);
    name = platform::LowerAscii(name);
    if (name == "left") e.key = 1;
    else if (name == "right") e.key = 2;
    else return "the button is left or right, not '" + name + "'";
    return "";
  };
  // With `optional`, an empty rest of the line leaves both at -1, which Carry reads as where the
  // mouse already is.
  auto position = [&](ScriptedEvent& e, bool optional) -> std::string {
    e.x = e.y = -1;
    if (optional && reader.AtEnd()) return "";
    if (!reader.Number(e.x) || !reader.Number(e.y)) return "a position is two whole numbers, X and Y";
    return "";
  };
  std::string problem;
  if (word == "key") {
    reader.Word(what);
    what = platform::LowerAscii(what);
    if (what != "down" && what != "up") return "key is followed by down or up";
    ScriptedEvent e = event(what == "down" ? Kind::KeyDown : Kind::KeyUp);
    if (!(problem = key(e)).empty()) return problem;
    out.push_back(e);
  } else if (word == "press") {
    ScriptedEvent down = event(Kind::KeyDown);
    if (!(problem = key(down)).empty()) return problem;
    int32_t frames = 1;
    // "10 press A" gives key down at frame 10 and up at 11; "10 press A 3" puts the up at 13. The
    // later up is moved into place by the final sort.
    if (!reader.AtEnd() && (!reader.Number(frames) || frames < 1)) return "a press lasts a whole number of frames, 1 or more";
    ScriptedEvent up = down;
    up.kind = Kind::KeyUp;
    up.frame = frame + frames;
    out.push_back(down);
    out.push_back(up);
  } else if (word == "mouse") {
    reader.Word(what);
    what = platform::LowerAscii(what);
    if (what == "move") {
      ScriptedEvent e = event(Kind::MouseMove);
      if (!(problem = position(e, false)).empty()) return problem;
      out.push_back(e);
    } else if (what == "down" || what == "up") {
      ScriptedEvent e = event(what == "down" ? Kind::MouseDown : Kind::MouseUp);
      if (!(problem = button(e)).empty()) return problem;
      // Only a button's going down may carry a position; "mouse up" takes none and must end after
      // the button.
      if (what == "down" && !(problem = position(e, true)).empty()) return problem;
      out.push_back(e);
    } else {
      return "mouse is followed by move, down or up";
    }
  } else if (word == "click") {
    ScriptedEvent down = event(Kind::MouseDown);
    if (!(problem = button(down)).empty()) return problem;
    // A click needs its position, and its release always comes one frame later.
    if (!(problem = position(down, false)).empty()) return problem;
    ScriptedEvent up = down;
    up.kind = Kind::MouseUp;
    up.frame = frame + 1;
    out.push_back(down);
    out.push_back(up);
  } else if (word == "pad") {
    // Starts as an axis event; a button line changes the kind below.
    ScriptedEvent e = event(Kind::PadAxis);
    if (!reader.Number(e.pad) || e.pad < 0 || e.pad > 1) return "the pad is 0 or 1";
    reader.Word(what);
    what = platform::LowerAscii(what);
    if (what == "axis") {
      std::string axis;
      reader.Word(axis);
      axis = platform::LowerAscii(axis);
      if (axis != "x" && axis != "y") return "the axis is x or y";
      e.axis = axis == "x" ? 0 : 1;
      if (!reader.Number(e.value) || e.value < 0 || e.value > 65535) return "an axis is held at 0 to 65535";
    } else if (what == "button") {
      // Button N becomes bit N - 1 of the pad's buttons in Carry.
      if (!reader.Number(e.value) || e.value < 1 || e.value > 32) return "a pad's button is 1 to 32";
      std::string state;
      reader.Word(state);
      state = platform::LowerAscii(state);
      if (state != "down" && state != "up") return "a pad's button goes down or up";
      e.kind = state == "down" ? Kind::PadButtonDown : Kind::PadButtonUp;
    } else {
      return "pad N is followed by axis or button";
    }
    out.push_back(e);
  } else if (word == "dialog") {
    reader.Word(what);
    what = platform::LowerAscii(what);
    ScriptedEvent e = event(Kind::DialogOk);
    if (what == "ok") {
      // The text may be empty, in which case only OK is answered.
      e.text = reader.Rest();
    } else if (what == "cancel") {
      e.kind = Kind::DialogCancel;
    } else if (what == "close") {
      e.kind = Kind::DialogClose;
    } else if (what == "button") {
      e.kind = Kind::DialogButton;
      if (!reader.Number(e.value) || e.value < 1 || e.value > 4) return "a dialog's button is 1 to 4";
    } else if (what == "type") {
      e.kind = Kind::DialogType;
      e.text = reader.Rest();
    } else if (what == "done") {
      e.kind = Kind::DialogDone;
    } else {
      return "dialog is followed by ok, cancel, close, button, type or done";
    }
    out.push_back(e);
  } else if (word == "focus") {
    reader.Word(what);
    what = platform::LowerAscii(what);
    if (what != "lost" && what != "regained") return "focus is followed by lost or regained";
    out.push_back(event(what == "lost" ? Kind::FocusLost : Kind::FocusRegained));
  } else if (word == "seed") {
    ScriptedEvent e = event(Kind::Seed);
    int64_t seed = 0;
    // Kept in the 32-bit `value` through an unsigned cast: 4294967295 is stored as -1 and read
    // back as 4294967295 by the constructor.
    if (!reader.Number(seed) || seed < 0 || seed > UINT32_MAX) return "a seed is a whole number, 0 or more";
    e.value = static_cast<int32_t>(static_cast<uint32_t>(seed));
    out.push_back(e);
  } else if (word == "time") {
    ScriptedEvent e = event(Kind::Time);
    std::string number;
    reader.Word(number);
    // Read as a double, so fractional milliseconds such as "16.5" are accepted.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), e.ms);
    if (ec != std::errc() || end != number.data() + number.size() || e.ms < 0) return "a time is milliseconds, 0 or more";
    out.push_back(e);
  } else if (word == "check") {
    ScriptedEvent e = event(Kind::Check);
    auto hexadecimal = [](const std::string& word) {
      // One to eight hexadecimal digits, the width HashText writes.
      return !word.empty() && word.size() <= 8 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    };
    if (!reader.Word(e.text) || !hexadecimal(e.text)) return "a check is a hash in hexadecimal";
    if (reader.Word(e.globals) && !hexadecimal(e.globals)) return "a check's second hash is in hexadecimal";
    out.push_back(e);
  } else if (word == "late") {
    ScriptedEvent e = event(Kind::Late);
    if (!reader.Number(e.value) || e.value < 0) return "late is followed by milliseconds, 0 or more";
    out.push_back(e);
  } else {
    return "no event is called '" + word + "'";
  }
  // Rejects extra words, as in "5 key down A B"; after dialog text the line is already used up.
  if (!reader.AtEnd()) return "more follows than the event takes";
  return "";
}

}  // namespace

bool ParseScriptedInput(std::string_view text, const std::string& fileName, std::vector<ScriptedEvent>& events,
                        std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  // `number` counts every line, blank and comment ones too, so errors name the file's real line.
  for (int number = 1; std::getline(lines, line); ++number) {
    // Drops the carriage return of CRLF files so it is not taken as part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Everything after '#' is a comment, including a '#' inside dialog text.
    std::string content = line.substr(0, line.find('#'));
    LineReader reader(content);
    if (reader.AtEnd()) continue;
    int64_t frame = 0;
    std::string problem;
    if (!reader.Number(frame) || frame < 1)
      problem = "a line starts with the frame it happens at, 1 or more";
    else
      problem = ReadEvent(reader, frame, events);
    if (!problem.empty()) {
      if (error) *error = fileName + ":" + std::to_string(number) + ": \"" + line + "\": " + problem;
      return false;
    }
  }
  // Stable, so events of one frame keep the order they were written in; a press's release written
  // earlier can follow events written later.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return true;
}

Point PlaceMouse(device::HeldInput& input, const MainScreen& screen, Point game) {
  // The hooks map the game point to device coordinates, and the screen gives the point its
  // handlers hear, so both views of the mouse agree.
  Point cursor = CurrentInputHooks().ToScreen(game);
  input.MoveCursor(cursor.x, cursor.y);
  return screen.EventPosition(game);
}

Point MouseOnGame(device::InputSource& input) {
  Point cursor;
  input.CursorPosition(cursor.x, cursor.y);
  return CurrentInputHooks().ToGame(cursor);
}

std::string HashText(uint32_t hash) {
  char text[16];
  // Zero-padded lower case, e.g. 0xAB becomes "000000ab", matching the lower-cased checks the
  // constructor keeps.
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

std::optional<ScriptedInput> ReadScriptedInput(const std::string& nativePath, const std::string& shownName,
                                               std::string* error) {
  std::optional<std::string> content = platform::ReadWholeFile(nativePath);
  if (!content) {
    *error = "'" + shownName + "' cannot be read.";
    return std::nullopt;
  }
  std::vector<ScriptedEvent> events;
  // The file's bytes are converted to the kernel's text encoding before parsing.
  if (!ParseScriptedInput(platform::ToKernelText(*content), shownName, events, error)) return std::nullopt;
  return ScriptedInput(std::move(events));
}

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) : events_(std::move(events)) {
  // When a frame has several Time or Check events, or the file several seeds, the last one written
  // wins.
  for (const ScriptedEvent& event : events_) {
    lastFrame_ = std::max(lastFrame_, event.frame);
    if (event.kind == ScriptedEvent::Kind::Seed) seed_ = static_cast<uint32_t>(event.value);
    if (event.kind == ScriptedEvent::Kind::Time) times_[event.frame] = event.ms;
    if (event.kind == ScriptedEvent::Kind::Check)
      checks_[event.frame] = {platform::LowerAscii(event.text), platform::LowerAscii(event.globals)};
  }
}

TurnInput ScriptedInput::Apply(int64_t frame, MainScreen& screen) {
  TurnInput turn;
  // Takes every event with a frame up to `frame`, so frames that were skipped catch up in one
  // turn; `next_` only moves forward.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptedEvent& event = events_[next_++];
    // Late values of one turn add up: two "late 20" lines give 40 ms.
    if (event.kind == ScriptedEvent::Kind::Late)
      turn.lateMs += event.value;
    else if (event.kind == ScriptedEvent::Kind::Time)
      turn.clockMs = event.ms;
    else if (event.kind != ScriptedEvent::Kind::Seed && event.kind != ScriptedEvent::Kind::Check)
      Carry(event, screen);
  }
  return turn;
}

void ScriptedInput::CursorPosition(int32_t& x, int32_t& y) {
  Point cursor = CurrentInputHooks().ToScreen(gameCursor_);
  x = cursor.x;
  y = cursor.y;
}

void ScriptedInput::MoveCursor(int32_t x, int32_t y) {
  // Kept in game coordinates, so moving the window does not move the cursor on the game screen.
  gameCursor_ = CurrentInputHooks().ToGame({x, y});
}

void ScriptedInput::StandInForDevices() {
  device::SetCurrentInputSource(this);
  Screen().dialogs.SetAnswerSource(this);
  // The focus callback captures this object and reads active_, which Carry sets.
  CurrentInputHooks().applicationActive = [this] { return active_; };
}

void ScriptedInput::RestoreSeed() const {
  // The seed is xored with kRandomConstant before reseeding; without a Seed event the generator is
  // left as it is.
  if (seed_) Random().Reseed(*seed_ ^ kRandomConstant);
}

std::optional<RecordedCheck> ScriptedInput::CheckAfter(int64_t frame) const {
  auto found = checks_.find(frame);
  if (found == checks_.end()) return std::nullopt;
  return found->second;
}

std::optional<double> ScriptedInput::TimeOf(int64_t frame) const {
  auto found = times_.find(frame);
  if (found == times_.end()) return std::nullopt;
  return found->second;
}

void ScriptedInput::Carry(const ScriptedEvent& event, MainScreen& screen) {
  using Kind = ScriptedEvent::Kind;
  // A position left out is where the mouse is.
  auto at = [&] {
    Point game = MouseOnGame(*this);
    if (event.x >= 0) game.x = event.x;
    if (event.y >= 0) game.y = event.y;
    return PlaceMouse(*this, screen, game);
  };
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      SetKey(event.key, event.kind == Kind::KeyDown);
      break;
    case Kind::MouseMove: {
      Point heard = at();
      screen.MouseMove(heard.x, heard.y, KeyDown(1), KeyDown(2));
      break;
    }
    case Kind::MouseDown: {
      Point heard = at();
      // The button is set held before the handler runs, so KeyDown(1) or KeyDown(2) already
      // reports it.
      SetKey(event.key, true);
      screen.MouseDown(heard.x, heard.y, KeyDown(1), KeyDown(2));
      break;
    }
    case Kind::MouseUp:
      // Released before the handler runs; the handler is told which button went up.
      SetKey(event.key, false);
      screen.MouseUp(event.key == 1, event.key == 2);
      break;
    case Kind::PadAxis:
    case Kind::PadButtonDown:
    case Kind::PadButtonUp: {
      // Reads the pad's current state and writes it back, so the other axis and buttons keep their
      // values.
      device::JoystickReading pad = Pad(event.pad);
      uint32_t bit = event.kind == Kind::PadAxis ? 0 : 1u << (event.value - 1);
      if (event.kind == Kind::PadAxis)
        (event.axis == 0 ? pad.x : pad.y) = event.value;
      else if (event.kind == Kind::PadButtonDown)
        pad.buttons |= bit;
      else
        pad.buttons &= ~bit;
      SetPad(event.pad, pad);
      break;
    }
    case Kind::FocusLost:
    case Kind::FocusRegained:
      active_ = event.kind == Kind::FocusRegained;
      break;
    // Only dialog events get here, since Apply filters out Late, Time, Seed and Check.
    default:
      pendingAnswers_.push_back(event);  // the dialogs take them at their next call
      break;
  }
}

std::vector<DialogAnswer> ScriptedInput::Answers(const Dialogs& dialogs) {
  using Kind = ScriptedEvent::Kind;
  using Answer = DialogAnswer::Kind;
  std::vector<DialogAnswer> answers;
  // Empties the queue as it reads it, so each event is answered once.
  for (const ScriptedEvent& event : std::exchange(pendingAnswers_, {})) {
    // Visibility is read for each event, so one event can answer both dialogs when both are
    // showing and neither when none is.
    bool input = dialogs.input.Visible();
    bool select = dialogs.select.Visible();
    switch (event.kind) {
      case Kind::DialogOk:
        if (!event.text.empty()) answers.push_back({Answer::InputType, 0, event.text});
        answers.push_back({Answer::InputOk, 0, {}});
        break;
      case Kind::DialogCancel:
        if (input) answers.push_back({Answer::InputCancel, 0, {}});
        // Cancel on the select dialog is answered as a press of button 2.
        if (select) answers.push_back({Answer::SelectPress, 2, {}});
        break;
      case Kind::DialogClose:
        if (input) answers.push_back({Answer::InputClose, 0, {}});
        if (select) answers.push_back({Answer::SelectClose, 0, {}});
        break;
      case Kind::DialogButton:
        answers.push_back({Answer::SelectPress, event.value, {}});
        break;
      case Kind::DialogType:
        // Typed text goes to the text editor while it is editing, otherwise to the input dialog.
        answers.push_back({dialogs.editor.Editing() ? Answer::EditorType : Answer::InputType, 0, event.text});
        break;
      case Kind::DialogDone:
        answers.push_back({Answer::EditorLoseFocus, 0, {}});
        break;
      default:
        break;
    }
  }
  return answers;
}

}  // namespace vorda
