// The dialogs' natives as scripts call them: what an opening sets, what the
// status reads before and after the answers, too few arguments, null texts.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen_context.h"
#include "screen/screen_script_fixture.h"

namespace vorda::test {
namespace {

// The three dialog classes are compiled once per test with their native methods bound to the
// screen's dialog natives. Each test's script then extends one of them and calls the natives
// directly.
class DialogNativesTest : public ScreenScriptTest {
 protected:
  void SetUp() override {
    ScreenScriptTest::SetUp();
    CompileWithNatives("InputBox", "extends Object; native _n_open; native _n_getStatus; native _n_getText;",
                       InputBoxNatives());
    CompileWithNatives("SelectBox", "extends Object; native _n_open; native _n_getStatus;", SelectBoxNatives());
    CompileWithNatives("TextEditor",
                       "extends Object; native _n_edit; native _n_isEditing; native _n_getText; native _n_setText;",
                       TextEditorNatives());
  }

  // Runs statements in a class that extends `cls`; answers "$r"'s text.
  std::string Run(const std::string& cls, const std::string& statements) {
    // Eval must answer 0. On failure the statements and the collected reports are printed, and the
    // answer is "$r" read back as text.
    EXPECT_EQ(Eval("extends " + cls + "; " + statements), 0) << statements << "\n" << Reports();
    return Global("$r");
  }
};

// With no answer source, the next TakeAnswers cancels the open input box (status 2). The default
// text "Bob" stays readable afterwards.
TEST_F(DialogNativesTest, AnInputBoxReadsOpenUntilTheNextCallCancelsItHeadless) {
  EXPECT_EQ(Run("InputBox", "_n_open(\"Name\", \"Your name?\", \"Bob\"); $r = _n_getStatus();"), "0");
  EXPECT_TRUE(Screen().dialogs.input.Visible());
  EXPECT_EQ(Screen().dialogs.input.Caption(), "Name");
  EXPECT_EQ(Screen().dialogs.input.Label(), "Your name?");
  Screen().dialogs.TakeAnswers();
  EXPECT_EQ(Run("InputBox", "$r = _n_getStatus();"), "2");
  EXPECT_EQ(Run("InputBox", "$r = _n_getText();"), "Bob");
}

TEST_F(DialogNativesTest, AnInputBoxAnsweredOkReadsOneAndTheTypedText) {
  Run("InputBox", "_n_open(\"Name\", \"Your name?\", \"\");");
  // Typing replaces the empty default text before OK, so the status reads 1 and the text reads
  // "Alice".
  Screen().dialogs.Apply({DialogAnswer::Kind::InputType, 0, "Alice"});
  Screen().dialogs.Apply({DialogAnswer::Kind::InputOk, 0, {}});
  EXPECT_EQ(Run("InputBox", "$r = _n_getStatus();"), "1");
  EXPECT_EQ(Run("InputBox", "$r = _n_getText() + \"!\";"), "Alice!");
}

TEST_F(DialogNativesTest, ANullTitleKeepsTheCaptionAndANullTextKeepsTheText) {
  Run("InputBox", "_n_open(\"First\", \"Prompt\", \"kept\");");
  // A null title and a null text leave the earlier caption and text in place, while the non-null
  // prompt replaces the label.
  Run("InputBox", "_n_open(null, \"Second prompt\", null);");
  EXPECT_EQ(Screen().dialogs.input.Caption(), "First");
  EXPECT_EQ(Screen().dialogs.input.Label(), "Second prompt");
  EXPECT_EQ(Screen().dialogs.input.Text(), "kept");
  // A number is a text like any other.
  Run("InputBox", "_n_open(12, null, null);");
  EXPECT_EQ(Screen().dialogs.input.Caption(), "12");
}

TEST_F(DialogNativesTest, TooFewArgumentsOpenNothingAndAnswerTheReceiver) {
  // The input box needs three arguments and the select box six. Given fewer, the native answers
  // the receiver, so "== this" reads 1, and the dialog stays hidden.
  EXPECT_EQ(Run("InputBox", "$r = _n_open(\"a\", \"b\") == this;"), "1");
  EXPECT_FALSE(Screen().dialogs.input.Visible());
  EXPECT_EQ(Run("SelectBox", "$r = _n_open(\"m\", \"t\", \"a\", \"b\", \"c\") == this;"), "1");
  EXPECT_FALSE(Screen().dialogs.select.Visible());
  // Six arguments are one short for _n_edit, so editing does not start. _n_setText with none
  // leaves the editor's text empty.
  Run("TextEditor", "_n_edit(0, 0, 10, 10, \"f\", 12);");
  EXPECT_FALSE(Screen().dialogs.editor.Editing());
  Run("TextEditor", "_n_setText();");
  EXPECT_EQ(Screen().dialogs.editor.Text(), "");
}

TEST_F(DialogNativesTest, ASelectBoxWithNullButtonsShowsTwoAndItsCloseBoxReadsMinusOne) {
  // Null button captions hide buttons 3 and 4. Pressing the close box then reads -1 rather than a
  // button tag.
  EXPECT_EQ(Run("SelectBox", "_n_open(\"Save?\", \"Confirm\", \"Yes\", \"No\", null, null); $r = _n_getStatus();"),
            "0");
  EXPECT_TRUE(Screen().dialogs.select.ButtonVisible(1));
  EXPECT_TRUE(Screen().dialogs.select.ButtonVisible(2));
  EXPECT_FALSE(Screen().dialogs.select.ButtonVisible(3));
  EXPECT_FALSE(Screen().dialogs.select.ButtonVisible(4));
  Screen().dialogs.Apply({DialogAnswer::Kind::SelectClose, 0, {}});
  EXPECT_EQ(Run("SelectBox", "$r = _n_getStatus();"), "-1");

  Run("SelectBox", "_n_open(\"Which?\", \"Pick\", \"A\", \"B\", \"C\", \"D\");");
  EXPECT_TRUE(Screen().dialogs.select.ButtonVisible(4));
  // With all four captions given, button 4 is visible and pressing it reads 4.
  Screen().dialogs.Apply({DialogAnswer::Kind::SelectPress, 4, {}});
  EXPECT_EQ(Run("SelectBox", "$r = _n_getStatus();"), "4");
}

TEST_F(DialogNativesTest, TheEditorEditsUntilTheNextCallHeadlessAndReadsTheMemoJoined) {
  // The seventh argument is 0, so the editor is a memo, not a single-line field. The typed "\n" is
  // read back as "\r\n" because the memo's lines are joined with line breaks.
  EXPECT_EQ(Run("TextEditor",
                "_n_edit(8, 16, 200, 90, \"Courier\", 12, 0); _n_setText(\"hello\"); $r = _n_isEditing();"),
            "1");
  const EditorPlacement& place = Screen().dialogs.editor.Placement();
  EXPECT_EQ(place.x, 8);
  EXPECT_EQ(place.y, 16);
  EXPECT_EQ(place.width, 200);
  EXPECT_EQ(place.height, 90);
  EXPECT_EQ(place.fontName, "Courier");
  EXPECT_FALSE(place.singleLine);
  Screen().dialogs.Apply({DialogAnswer::Kind::EditorType, 0, "line one\nline two"});
  EXPECT_EQ(Run("TextEditor", "$r = _n_getText();"), "line one\r\nline two");
  // Headless, the next TakeAnswers ends editing.
  Screen().dialogs.TakeAnswers();
  EXPECT_EQ(Run("TextEditor", "$r = _n_isEditing();"), "0");
}

TEST_F(DialogNativesTest, OnlySingleLineEqualToOneMakesAField) {
  struct {
    const char* flag;
    bool single;
  } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"null", false}, {"1.0", true}};
  for (const auto& c : cases) {
    Run("TextEditor", std::string("_n_edit(0, 0, 100, 50, \"f\", 10, ") + c.flag + ");");
    EXPECT_EQ(Screen().dialogs.editor.Placement().singleLine, c.single) << c.flag;
  }
}

}  // namespace
}  // namespace vorda::test
