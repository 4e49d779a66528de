// The dialogs' logic without drawing: the status each answer leaves, which
// texts and buttons a dialog shows, the editor's text, and what answers the
// dialogs when no one is there (headless) or when a test scripts them.
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorda::test {
namespace {

// Open takes pointers, where null means "keep what was shown". These texts live for the whole run,
// so the pointers stay valid.
const std::string kTitle = "Name", kPrompt = "Your name?", kText = "Bob";

// The first answer fixes the status and closes the dialog, and later presses change nothing. For
// example, Cancel followed by OK still reads 2. The close box counts as Cancel. The dialog is
// visible only while the status is kOpen.
TEST(InputDialogTest, EachAnswerLeavesItsStatusAndClosesTheDialog) {
  struct Case {
    const char* name;
    std::function<void(InputDialog&)> answer;
    int32_t status;
  };
  const Case cases[] = {
      {"nothing yet", [](InputDialog&) {}, 0},
      {"OK", [](InputDialog& d) { d.PressOk(); }, 1},
      {"Cancel", [](InputDialog& d) { d.PressCancel(); }, 2},
      {"the close box", [](InputDialog& d) { d.Close(); }, 2},
      {"OK, then closed", [](InputDialog& d) { d.PressOk(); d.Close(); }, 1},
      {"Cancel, then OK", [](InputDialog& d) { d.PressCancel(); d.PressOk(); }, 2},
  };
  for (const Case& c : cases) {
    InputDialog dialog;
    dialog.Open(&kTitle, &kPrompt, &kText);
    c.answer(dialog);
    EXPECT_EQ(dialog.Status(), c.status) << c.name;
    EXPECT_EQ(dialog.Visible(), c.status == InputDialog::kOpen) << c.name;
  }
}

TEST(InputDialogTest, OpeningAgainStartsOverAtStatusZero) {
  InputDialog dialog;
  dialog.Open(&kTitle, &kPrompt, &kText);
  dialog.PressOk();
  // Reopening resets the status to kOpen and shows the dialog again, even with every text left
  // out.
  dialog.Open(nullptr, nullptr, nullptr);
  EXPECT_EQ(dialog.Status(), InputDialog::kOpen);
  EXPECT_TRUE(dialog.Visible());
}

TEST(InputDialogTest, ATextLeftOutKeepsTheOneShownBefore) {
  InputDialog dialog;
  // Before any Open, the caption and label hold the defaults "Input" and "Input Strings:".
  EXPECT_EQ(dialog.Caption(), "Input");
  EXPECT_EQ(dialog.Label(), "Input Strings:");
  dialog.Open(&kTitle, &kPrompt, &kText);
  dialog.Type("Alice");
  dialog.PressOk();
  const std::string other = "Other prompt";
  // Only the label is given. The caption stays "Name", and the text keeps "Alice" as typed before,
  // not the earlier default "Bob".
  dialog.Open(nullptr, &other, nullptr);
  EXPECT_EQ(dialog.Caption(), kTitle);
  EXPECT_EQ(dialog.Label(), other);
  EXPECT_EQ(dialog.Text(), "Alice");
}

TEST(SelectDialogTest, ButtonsNamedNullAreHiddenAndCannotBePressed) {
  SelectDialog dialog;
  // A button whose caption is the text "null" is hidden, and a press on it is ignored. Close then
  // leaves kClosed, which the natives read as -1.
  dialog.Open("Save?", "Title", {"&Yes", "&No", "null", "null"});
  EXPECT_TRUE(dialog.ButtonVisible(1));
  EXPECT_TRUE(dialog.ButtonVisible(2));
  EXPECT_FALSE(dialog.ButtonVisible(3));
  EXPECT_FALSE(dialog.ButtonVisible(4));
  dialog.Press(3);
  EXPECT_EQ(dialog.Status(), SelectDialog::kOpen);
  EXPECT_TRUE(dialog.Visible());
  dialog.Close();
  EXPECT_EQ(dialog.Status(), SelectDialog::kClosed);
  EXPECT_FALSE(dialog.Visible());

  dialog.Open("Which?", "Title", {"A", "B", "C", "D"});
  for (int32_t tag = 1; tag <= 4; ++tag) EXPECT_TRUE(dialog.ButtonVisible(tag)) << tag;
  EXPECT_EQ(dialog.Message(), "Which?");
  EXPECT_EQ(dialog.Caption(), "Title");
  EXPECT_EQ(dialog.ButtonCaption(3), "C");
}

// The status becomes the pressed button's tag, from 1 to 4. Neither a later Close nor a later
// press changes it.
TEST(SelectDialogTest, EachButtonAnswersItsTagAndACloseAfterwardsChangesNothing) {
  for (int32_t tag = 1; tag <= 4; ++tag) {
    SelectDialog dialog;
    dialog.Open("m", "t", {"1", "2", "3", "4"});
    EXPECT_EQ(dialog.Status(), SelectDialog::kOpen);
    dialog.Press(tag);
    dialog.Close();
    dialog.Press(tag == 1 ? 2 : 1);  // closed: nothing more to press
    EXPECT_EQ(dialog.Status(), tag);
  }
  SelectDialog dialog;
  dialog.Open("m", "t", {"1", "2", "null", "null"});
  // Tags outside 1 to 4 are ignored, so the dialog stays open.
  for (int32_t wrong : {0, 5, -1}) dialog.Press(wrong);
  EXPECT_EQ(dialog.Status(), SelectDialog::kOpen);
}

// A fixed placement in which only the field mode and the font size vary from test to test.
EditorPlacement Place(bool singleLine, int32_t fontSize = 12) {
  EditorPlacement place;
  place.x = 10;
  place.y = 20;
  place.width = 200;
  place.height = 100;
  place.fontName = "Courier New";
  place.fontSize = fontSize;
  place.singleLine = singleLine;
  return place;
}

// The memo splits on "\r\n", "\n" or a lone "\r" and joins its lines with "\r\n". A trailing break
// adds no line, and empty text still makes one empty line. So "one\n\ntwo" gives three lines with
// an empty middle.
TEST(TextEditorTest, TheMemoReadsItsLinesJoinedWithLineBreaks) {
  struct Case {
    const char* text;
    size_t lines;
    const char* read;
  };
  const Case cases[] = {
      {"one\r\ntwo\r\nthree", 3, "one\r\ntwo\r\nthree"},
      {"one\ntwo", 2, "one\r\ntwo"},
      {"one\rtwo", 2, "one\r\ntwo"},
      {"one\n\ntwo", 3, "one\r\n\r\ntwo"},
      {"trailing\n", 1, "trailing"},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    TextEditor editor;
    editor.Edit(Place(false));
    editor.SetText(c.text);
    EXPECT_EQ(editor.MemoLines().size(), c.lines) << c.text;
    EXPECT_EQ(editor.Text(), c.read) << c.text;
  }
}

// SetText fills both the field and the memo, and Text reads whichever control the current
// placement shows. Typing goes only to the visible field, so switching back to the memo reads the
// set text with "\r\n".
TEST(TextEditorTest, SetTextFillsBothControlsAndTheVisibleOneIsRead) {
  TextEditor editor;
  editor.SetText("a\nb");
  editor.Edit(Place(true));
  EXPECT_EQ(editor.Text(), "a\nb");  // the field holds the text as it was set
  editor.Type("typed");
  EXPECT_EQ(editor.Text(), "typed");
  editor.Edit(Place(false));
  EXPECT_EQ(editor.Text(), "a\r\nb");  // the memo was not typed into
}

TEST(TextEditorTest, ASingleLineTakesTheFieldsHeightAndAMemoKeepsItsOwn) {
  TextEditor editor;
  editor.Edit(Place(true, 16));
  // A single-line field's height is the font size plus padding on both sides, for example 16 + 2 *
  // kFieldPadding. Its width and position are kept.
  EXPECT_EQ(editor.Placement().height, 16 + 2 * TextEditor::kFieldPadding);
  EXPECT_EQ(editor.Placement().width, 200);
  editor.Edit(Place(false, 16));
  EXPECT_EQ(editor.Placement().height, 100);
  EXPECT_EQ(editor.Placement().x, 10);
  EXPECT_EQ(editor.Placement().y, 20);
}

// Editing runs from Edit until LoseFocus. It is also false before the first Edit.
TEST(TextEditorTest, ItEditsUntilItLosesTheFocus) {
  TextEditor editor;
  EXPECT_FALSE(editor.Editing());
  editor.Edit(Place(false));
  EXPECT_TRUE(editor.Editing());
  editor.LoseFocus();
  EXPECT_FALSE(editor.Editing());
}

// Answers that a test hands in, as a replay would.
class ScriptedAnswers final : public DialogAnswerSource {
 public:
  // Hands over the pending answers and leaves next empty by the swap, so each batch is applied
  // once.
  std::vector<DialogAnswer> Answers(const Dialogs&) override {
    std::vector<DialogAnswer> answers;
    answers.swap(next);
    return answers;
  }
  std::vector<DialogAnswer> next;
};

// Dialogs start with status kOpen even though none is shown, and a TakeAnswers with nothing open
// leaves them so. Once they are opened, the headless TakeAnswers cancels the input box (keeping
// its text), closes the select box and ends editing.
TEST(DialogAnswersTest, HeadlessEveryOpenDialogIsAnsweredAsCancelledAtTheNextCall) {
  Dialogs dialogs;
  dialogs.TakeAnswers();  // nothing open: nothing happens
  EXPECT_EQ(dialogs.input.Status(), InputDialog::kOpen);
  EXPECT_EQ(dialogs.select.Status(), SelectDialog::kOpen);

  dialogs.input.Open(&kTitle, &kPrompt, &kText);
  dialogs.select.Open("m", "t", {"a", "b", "null", "null"});
  dialogs.editor.Edit(Place(true));
  dialogs.TakeAnswers();
  EXPECT_EQ(dialogs.input.Status(), InputDialog::kCancelled);
  EXPECT_EQ(dialogs.input.Text(), kText);
  EXPECT_EQ(dialogs.select.Status(), SelectDialog::kClosed);
  EXPECT_FALSE(dialogs.editor.Editing());
}

TEST(DialogAnswersTest, AnInstalledSourceAnswersInOrderAndRemovingItRestoresCancelling) {
  Dialogs dialogs;
  ScriptedAnswers scripted;
  dialogs.SetAnswerSource(&scripted);
  dialogs.input.Open(&kTitle, &kPrompt, &kText);
  dialogs.select.Open("m", "t", {"a", "b", "c", "null"});
  dialogs.editor.Edit(Place(false));
  // An installed source replaces the headless cancelling, so an empty batch leaves every dialog
  // open.
  dialogs.TakeAnswers();  // the scripted source has nothing yet: all stay open
  EXPECT_TRUE(dialogs.input.Visible());
  EXPECT_TRUE(dialogs.editor.Editing());

  using Kind = DialogAnswer::Kind;
  // Answers apply in order. The input is typed then confirmed. Press 3 fixes the select status
  // before the close. The editor takes the typed text but keeps editing.
  scripted.next = {{Kind::InputType, 0, "Carol"}, {Kind::InputOk, 0, {}},   {Kind::SelectPress, 3, {}},
                   {Kind::SelectClose, 0, {}},    {Kind::EditorType, 0, "x\ny"}};
  dialogs.TakeAnswers();
  EXPECT_EQ(dialogs.input.Status(), InputDialog::kOk);
  EXPECT_EQ(dialogs.input.Text(), "Carol");
  EXPECT_EQ(dialogs.select.Status(), 3);
  EXPECT_EQ(dialogs.editor.Text(), "x\r\ny");
  EXPECT_TRUE(dialogs.editor.Editing());

  // Removing the source restores cancelling, so the next call ends editing.
  dialogs.SetAnswerSource(nullptr);
  dialogs.TakeAnswers();
  EXPECT_FALSE(dialogs.editor.Editing());
}

}  // namespace
}  // namespace vorda::test
