// The three windows scripts open and poll (the input dialog, the selection
// dialog and the text editor), and what answers them.
//
// Every answer a dialog gets is a DialogAnswer: a small value, so that it can
// be recorded, scripted and replayed. Once per call of the frame loop, before
// any frame runs, the answer source is asked for the answers it has and they
// are applied in order. The source is injectable:
//   - with a window, the app's dialog windows hand in the user's clicks and
//     typing;
//   - headless, CancellingAnswers answers every open dialog as if the user
//     had cancelled it, so a script sees the answer on the frame after the
//     one that opened it (input: 2, selection: -1, editor: not editing);
//   - a test or a replay installs its own source with SetAnswerSource.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/input_dialog.h"
#include "screen/select_dialog.h"
#include "screen/text_editor.h"

namespace vorda {

struct DialogAnswer {
  enum class Kind {
    InputType,      // the input field now holds `text`
    InputOk,
    InputCancel,
    InputClose,     // closed without a button
    SelectPress,    // button `tag` pressed
    SelectClose,    // closed without a button
    EditorType,     // the editor's visible control now holds `text`
    EditorLoseFocus,
  };
  Kind kind;
  int32_t tag = 0;
  std::string text;
};

struct Dialogs;

class DialogAnswerSource {
 public:
  virtual ~DialogAnswerSource() = default;
  // The answers since the last call, for the dialogs as they are now.
  virtual std::vector<DialogAnswer> Answers(const Dialogs& dialogs) = 0;
};

// Headless: whatever is open is cancelled at the next call.
class CancellingAnswers final : public DialogAnswerSource {
 public:
  std::vector<DialogAnswer> Answers(const Dialogs& dialogs) override;
};

struct Dialogs {
  Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  InputDialog input;
  SelectDialog select;
  TextEditor editor;

  // Applies one answer to the dialog it is for.
  void Apply(const DialogAnswer& answer);
  // Asks the source for its answers and applies them (the frame loop's
  // step, once per call).
  void TakeAnswers();

  // nullptr restores the headless default.
  void SetAnswerSource(DialogAnswerSource* source) { source_ = source ? source : &cancelling_; }
  DialogAnswerSource& AnswerSource() const { return *source_; }

 private:
  CancellingAnswers cancelling_;
  DialogAnswerSource* source_ = &cancelling_;
};

}  // namespace vorda
