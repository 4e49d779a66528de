// Input written in a file (`vorda play --input FILE`, docs/testing.md): keys,
// the mouse, pads, dialog answers, the window's focus and late frames, each
// at a frame number. The game reads it through the same paths as the
// window's devices: the keys and pads through the input source, the mouse
// through the main screen's mouse handlers, the answers through the
// dialogs' answer source, the focus through the input hooks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/input_source.h"
#include "screen/dialogs.h"
#include "screen/geometry.h"

namespace vorda {

class MainScreen;

struct ScriptedEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    PadAxis,
    PadButtonDown,
    PadButtonUp,
    DialogOk,      // `text` typed first when not empty
    DialogCancel,
    DialogClose,
    DialogButton,  // `value`: 1 to 4
    DialogType,    // `text`
    DialogDone,    // the text editor loses the keyboard
    FocusLost,
    FocusRegained,
    Late,          // `value`: milliseconds
    // A recording's own events:
    Seed,          // `value`: the random generator's state at the start
    Time,          // `ms`: the clock at this turn
    Check,         // `text`: the screen's hash after this turn, in hex;
                   // `globals`: the globals' hash (empty: not recorded)
  };
  int64_t frame = 1;
  Kind kind = Kind::KeyDown;
  int32_t key = 0;       // virtual-key code; the mouse: 1 left, 2 right
  int32_t pad = 0;       // 0 or 1
  int32_t axis = 0;      // 0 x, 1 y
  int32_t x = 0, y = 0;  // mouse position; -1: where the mouse is
  int32_t value = 0;
  double ms = 0;
  std::string text;
  std::string globals;
};

// What a recording says the game showed and held after a turn.
struct RecordedCheck {
  std::string screen;   // hexadecimal, lower case
  std::string globals;  // the same; empty when not recorded
};

// What a turn brings besides input: how late it comes, and in a replay the
// clock it comes at.
struct TurnInput {
  int32_t lateMs = 0;
  std::optional<double> clockMs;
};

// The events of an input file, in frame order (those of one frame in the
// order written). False, with "FILE:LINE: ..." in `error`, when a line
// cannot be read.
bool ParseScriptedInput(std::string_view text, const std::string& fileName, std::vector<ScriptedEvent>& events,
                        std::string* error);

class ScriptedInput;
// Reads and parses an input file or a recording (UTF-8 or Shift-JIS), named
// `shownName` in what `error` says; nothing when it cannot be read.
std::optional<ScriptedInput> ReadScriptedInput(const std::string& nativePath, const std::string& shownName,
                                               std::string* error);

// Puts the cursor of `input` where the devices would have it with the mouse
// at `game`, a point of the game screen (the cursor natives read it back
// there, in a window or in full screen); answers where the main screen
// hears a mouse event at that point.
Point PlaceMouse(device::HeldInput& input, const MainScreen& screen, Point game);
// Where the cursor of `input` is on the game screen.
Point MouseOnGame(device::InputSource& input);

// A hash as a recording's check writes it (8 hexadecimal digits).
std::string HashText(uint32_t hash);

class ScriptedInput final : public device::HeldInput, public DialogAnswerSource {
 public:
  explicit ScriptedInput(std::vector<ScriptedEvent> events);

  // Takes the place of the devices in the active kernel: the input source,
  // the dialogs' answers and the window's focus.
  void StandInForDevices();
  // A recording's random numbers start where they started (nothing without
  // a seed).
  void RestoreSeed() const;

  // Carries out every event due by `frame` not carried out yet: keys and
  // pads change, mouse events reach `screen`, answers wait for the dialogs'
  // next call. Answers how late the turn comes, and at what time.
  TurnInput Apply(int64_t frame, MainScreen& screen);
  // A recording's seed, its screen hash after a turn, and its last turn.
  std::optional<uint32_t> Seed() const { return seed_; }
  std::optional<RecordedCheck> CheckAfter(int64_t frame) const;
  // A recording's time of a turn: when a windowed replay takes it.
  std::optional<double> TimeOf(int64_t frame) const;
  int64_t LastFrame() const { return lastFrame_; }
  // Whether the game's window is the active one (focus lost / regained).
  bool Active() const { return active_; }
  // Whether every event has been carried out.
  bool Finished() const { return next_ >= events_.size(); }

  // ---- device::InputSource ----
  // The cursor stays on its point of the game screen (where the file put
  // it) wherever the window is.
  void CursorPosition(int32_t& x, int32_t& y) override;
  void MoveCursor(int32_t x, int32_t y) override;

  // ---- DialogAnswerSource ----
  std::vector<DialogAnswer> Answers(const Dialogs& dialogs) override;

 private:
  void Carry(const ScriptedEvent& event, MainScreen& screen);

  Point gameCursor_;
  std::vector<ScriptedEvent> events_;
  size_t next_ = 0;
  std::optional<uint32_t> seed_;
  std::map<int64_t, RecordedCheck> checks_;
  std::map<int64_t, double> times_;
  int64_t lastFrame_ = 0;
  bool active_ = true;
  std::vector<ScriptedEvent> pendingAnswers_;
};

}  // namespace vorda
