// Writes a recording (`vorda play --record FILE`, docs/testing.md): the
// scripted-input format with the random seed, each turn's time, every key
// and pad change read from the devices, every mouse event the main screen
// got, every dialog answer and the window's focus, and hashes of the screen
// and of the globals every 60 turns and at the end. It stands between the devices and the game
// (an input source and an answer source that pass everything on).
#pragma once

#include <cstdint>
#include <string>

#include "device/input_source.h"
#include "screen/dialogs.h"

namespace vorda {

class InputRecorder final : public device::HeldInput, public DialogAnswerSource {
 public:
  static constexpr int64_t kCheckEvery = 60;

  // Passes the game's reads on to `devices` and its dialogs' answers to `answers`.
  InputRecorder(device::InputSource& devices, DialogAnswerSource& answers);

  // The first lines: the format and the random generator's state.
  void Start(uint32_t seed);
  // A turn begins at `clockMs`: its time, then what changed on the devices
  // and in the window's focus since the last turn.
  void BeginTurn(double clockMs, bool active);
  // A mouse event the main screen got (InputHooks::mouseHeard).
  void MouseHeard(char kind, int32_t x, int32_t y, bool left, bool right);
  // The turn has been drawn: every kCheckEvery turns, the hashes of the
  // screen and of the globals.
  void EndTurn(uint32_t screenHash, uint32_t globalsHash);
  // The run ends: the last turn's hashes, unless written already.
  void Finish();
  const std::string& Text() const { return text_; }
  int64_t Turn() const { return turn_; }

  // ---- device::InputSource ----
  // The game reads the keys and pads as they were when its turn began (what
  // the recording holds), the mouse's buttons as its events left them; the
  // cursor is the devices'.
  void CursorPosition(int32_t& x, int32_t& y) override { devices_.CursorPosition(x, y); }
  void MoveCursor(int32_t x, int32_t y) override { devices_.MoveCursor(x, y); }
  void ShowCursor(bool show) override { devices_.ShowCursor(show); }

  // ---- DialogAnswerSource ----
  std::vector<DialogAnswer> Answers(const Dialogs& dialogs) override;

 private:
  void Line(const std::string& event);
  void Line(const std::string& event, int64_t turn);

  device::InputSource& devices_;
  DialogAnswerSource& answers_;
  std::string text_;
  int64_t turn_ = 0;
  bool active_ = true;
  std::string lastCheck_;  // "check SCREEN GLOBALS" of the last turn
  bool checked_ = false;   // and it is written
};

}  // namespace vorda
