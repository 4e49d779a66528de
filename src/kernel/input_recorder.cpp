/*
 * Writes a text recording of what a run hears. It opens with a header and a seed line, then adds
 * one "turn event" line per event. The expected order is Start, then BeginTurn and EndTurn for
 * each turn, then Finish. The recorder keeps its own held state for keys, mouse buttons and pads
 * and compares every new reading with it, so only changes are written. Mouse events arrive between
 * turns and carry the next turn's number. Dialog answers pass through from the wrapped source, and
 * each one is logged.
 */
#include "kernel/input_recorder.h"

#include <cstdio>

#include "kernel/scripted_input.h"
#include "platform/text_encoding.h"

namespace vorda {
namespace {

// Keys 1, 2 and 4 are the mouse's buttons: the mouse events carry them.
bool MouseButtonKey(int32_t key) { return key == 1 || key == 2 || key == 4; }

}  // namespace

InputRecorder::InputRecorder(device::InputSource& devices, DialogAnswerSource& answers)
    : devices_(devices), answers_(answers) {}

void InputRecorder::Line(const std::string& event, int64_t turn) {
  // Events before the first turn happen at turn 1.
  text_ += std::to_string(turn < 1 ? 1 : turn) + " " + event + "\n";
}

void InputRecorder::Line(const std::string& event) { Line(event, turn_); }

void InputRecorder::Start(uint32_t seed) {
  text_ = "# vorda recording 1\n";
  Line("seed " + std::to_string(seed));
}

void InputRecorder::BeginTurn(double clockMs, bool active) {
  ++turn_;
  checked_ = false;
  char time[48];
  std::snprintf(time, sizeof time, "time %.3f", clockMs);
  Line(time);
  for (int32_t key = 1; key < 256; ++key) {
    // Mouse buttons are skipped here because MouseHeard tracks them as keys.
    if (MouseButtonKey(key)) continue;
    bool down = devices_.KeyDown(key);
    if (down == KeyDown(key)) continue;
    SetKey(key, down);
    Line(std::string("key ") + (down ? "down " : "up ") + std::to_string(key));
  }
  for (int32_t pad = 0; pad < 2; ++pad) {
    device::JoystickReading reading;
    if (!devices_.ReadJoystick(pad, reading)) continue;
    // A pad seen for the first time is written whole (from the middle, no button).
    bool seen = PadPresent(pad);
    device::JoystickReading last = Pad(pad);
    std::string name = "pad " + std::to_string(pad) + " ";
    if (!seen || reading.x != last.x) Line(name + "axis x " + std::to_string(reading.x));
    if (!seen || reading.y != last.y) Line(name + "axis y " + std::to_string(reading.y));
    for (int32_t button = 1; button <= 32; ++button) {
      // Button n is bit n−1; for example, button 3 is bit value 4.
      uint32_t bit = 1u << (button - 1);
      if ((reading.buttons & bit) == (last.buttons & bit)) continue;
      Line(name + "button " + std::to_string(button) + ((reading.buttons & bit) ? " down" : " up"));
    }
    SetPad(pad, reading);
  }
  // Focus is written only when it changes from the last turn's value.
  if (active != active_) {
    active_ = active;
    Line(active ? "focus regained" : "focus lost");
  }
}

void InputRecorder::MouseHeard(char kind, int32_t x, int32_t y, bool left, bool right) {
  // The mouse is heard between two turns: a replay carries it out before
  // the next one.
  auto Line = [this](const std::string& event) { this->Line(event, turn_ + 1); };
  std::string at = " " + std::to_string(x) + " " + std::to_string(y);
  if (kind == 'm') {
    Line("mouse move" + at);
    return;
  }
  // The buttons are keys 1 (left) and 2 (right), as the game reads them.
  if (kind == 'd') {
    // A press on a button already held writes nothing, so a repeated down is logged once.
    if (left && !KeyDown(1)) Line("mouse down left" + at);
    if (right && !KeyDown(2)) Line("mouse down right" + at);
    if (left) SetKey(1, true);
    if (right) SetKey(2, true);
    return;
  }
  // Up lines carry no coordinates; a release of a button not held writes nothing.
  if (left && KeyDown(1)) Line("mouse up left");
  if (right && KeyDown(2)) Line("mouse up right");
  if (left) SetKey(1, false);
  if (right) SetKey(2, false);
}

void InputRecorder::EndTurn(uint32_t screenHash, uint32_t globalsHash) {
  // Kept on every turn, so that Finish can write the final turn's state even when that turn wrote
  // no check.
  lastCheck_ = "check " + HashText(screenHash) + " " + HashText(globalsHash);
  if (turn_ % kCheckEvery != 0) return;
  Line(lastCheck_);
  checked_ = true;
}

void InputRecorder::Finish() {
  // A run with no turn writes no check, and a final turn that already checked is not written
  // twice.
  if (turn_ >= 1 && !checked_) Line(lastCheck_);
}

std::vector<DialogAnswer> InputRecorder::Answers(const Dialogs& dialogs) {
  using Kind = DialogAnswer::Kind;
  std::vector<DialogAnswer> answers = answers_.Answers(dialogs);
  for (const DialogAnswer& answer : answers) {
    switch (answer.kind) {
      case Kind::InputType:
      case Kind::EditorType:
        // Typed text is converted from Shift-JIS to UTF-8 for the recording; the returned answers
        // keep the original text.
        Line("dialog type " + platform::SjisToUtf8(answer.text));
        break;
      case Kind::InputOk:
        Line("dialog ok");
        break;
      case Kind::InputCancel:
        Line("dialog cancel");
        break;
      case Kind::InputClose:
      case Kind::SelectClose:
        Line("dialog close");
        break;
      case Kind::SelectPress:
        Line("dialog button " + std::to_string(answer.tag));
        break;
      case Kind::EditorLoseFocus:
        Line("dialog done");
        break;
    }
  }
  return answers;
}

}  // namespace vorda
