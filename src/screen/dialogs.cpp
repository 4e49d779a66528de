/*
 * Turns answers into dialog state. TakeAnswers asks the installed source for its answers, passing
 * the dialogs as they are now, and Apply routes each answer by kind to the one dialog method it
 * names, in the order the source listed them.
 */
#include "screen/dialogs.h"

namespace vorda {

std::vector<DialogAnswer> CancellingAnswers::Answers(const Dialogs& dialogs) {
  std::vector<DialogAnswer> answers;
  // Each open dialog gets exactly one answer: InputCancel puts the input dialog's status at 2,
  // SelectClose closes the selection dialog, and losing focus ends editing.
  if (dialogs.input.Visible()) answers.push_back({DialogAnswer::Kind::InputCancel, 0, {}});
  if (dialogs.select.Visible()) answers.push_back({DialogAnswer::Kind::SelectClose, 0, {}});
  if (dialogs.editor.Editing()) answers.push_back({DialogAnswer::Kind::EditorLoseFocus, 0, {}});
  return answers;
}

void Dialogs::Apply(const DialogAnswer& answer) {
  using Kind = DialogAnswer::Kind;
  switch (answer.kind) {
    case Kind::InputType:
      input.Type(answer.text);
      break;
    case Kind::InputOk:
      input.PressOk();
      break;
    case Kind::InputCancel:
      input.PressCancel();
      break;
    case Kind::InputClose:
      input.Close();
      break;
    case Kind::SelectPress:
      select.Press(answer.tag);
      break;
    case Kind::SelectClose:
      select.Close();
      break;
    case Kind::EditorType:
      editor.Type(answer.text);
      break;
    case Kind::EditorLoseFocus:
      editor.LoseFocus();
      break;
  }
}

void Dialogs::TakeAnswers() {
  // The whole list is built from the dialogs before any answer is applied, so applying one answer
  // cannot change which others this call produces.
  for (const DialogAnswer& answer : source_->Answers(*this)) Apply(answer);
}

}  // namespace vorda
