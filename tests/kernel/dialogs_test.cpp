// The dialogs and the loading window in a running kernel: a page opens the
// library's InputBox, SelectBox and TextEditor headless and reads the
// cancelled answers on the next frame; the loading window, when the player
// has one, holds the game back until it has shown for two seconds.
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/kernel_fixture.h"
#include "screen/screen_context.h"

namespace vorda {
namespace {

using test::KernelTest;

// A character that opens every dialog, then reads each one on the frames
// that follow.
const char* kAsker =
    "Asker=extends classes.game.Char;\n"
    "function main() {\n"
    "  var input, select, editor, n;\n"
    "  input = new InputBox(); select = new SelectBox(); editor = new TextEditor();\n"
    "  input.open(\"Name\", \"Your name?\", \"Bob\");\n"
    "  select.open(\"Save?\", \"Confirm\", \"Yes\", \"No\");\n"
    "  editor.edit(4, 8, 120, 40, \"Courier\", 12, 0);\n"
    "  editor.setText(\"one\");\n"
    "  for (n = 0; n < 2; n++) {\n"
    "    print(\"frame \" + n + \": \" + input.getStatus() + \" \" + input.getText() + \" \" + select.getStatus() + \" \" +\n"
    "          editor.isEditing() + \" \" + editor.getText());\n"
    "    frame();\n"
    "  }\n"
    "}\n";

TEST_F(KernelTest, HeadlessADialogReadsOpenInItsFrameAndCancelledInTheNext) {
  WritePage("a.cmml", {kAsker}, {"<generator className=\"Asker\" name=\"$asker\"/>"});
  WriteProject({"$page_a=a.cmml"}, {});
  ASSERT_TRUE(Start());
  EXPECT_TRUE(loop.autoRun);  // no loading window headless: the game starts at once
  Frames(4);
  EXPECT_EQ(printed, (std::vector<std::string>{"frame 0: 0 Bob 0 1 one", "frame 1: 2 Bob -1 0 one"}));
  EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(KernelTest, WithALoadingWindowTheGameStartsAfterTwoSecondsShown) {
  WriteSayingPage("a.cmml", "Hello", "started");
  WriteProject({"$page_a=a.cmml"}, {});
  LoadingWindow& loading = Screen().loading;
  loading.Use(320, 120);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(loop.autoRun);
  EXPECT_TRUE(loading.Visible());
  EXPECT_NE(loading.Caption().find("a.cmml"), std::string::npos) << loading.Caption();
  // The player steps the loading window every 100 ms; a frame is 17 ms.
  int frames = 0;
  while (!loop.autoRun && frames < 1000) {
    Frames(1);
    ++frames;
    loading.Step(clock.NowMs());
  }
  EXPECT_EQ(frames, 2000 / 17 + 1);
  EXPECT_FALSE(loading.Visible());
  EXPECT_TRUE(printed.empty());  // nothing ran while it showed
  Frames(2);
  EXPECT_EQ(printed, std::vector<std::string>{"started"});
}

}  // namespace
}  // namespace vorda
