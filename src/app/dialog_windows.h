// The dialogs scripts open, as the player shows them over the game: the
// input dialog, the selection dialog and the borderless text editor, each
// modeless (the game goes on while they are open). They are the answer
// source of the dialogs while the player has a window: what the user clicks
// and types is collected while drawing and handed in as answers at the
// frame loop's next call (screen/dialogs.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/dialogs.h"

namespace vorda::app {

class DialogWindows final : public DialogAnswerSource {
 public:
  // Draws whichever dialog is open (within the window's ImGui frame); the
  // game screen's top-left corner is at (gameLeft, gameTop) of the window.
  void Draw(const Dialogs& dialogs, float gameLeft, float gameTop);

  std::vector<DialogAnswer> Answers(const Dialogs& dialogs) override;

 private:
  void DrawInput(const InputDialog& dialog);
  void DrawSelect(const SelectDialog& dialog);
  void DrawEditor(const TextEditor& editor, float gameLeft, float gameTop);
  void Answer(DialogAnswer::Kind kind, int32_t tag = 0, std::string text = {});

  std::vector<DialogAnswer> pending_;
  // The texts being edited (UTF-8), taken from the dialogs when they open.
  std::string inputText_;
  uint32_t inputOpenings_ = 0;
  uint32_t selectOpenings_ = 0;
  std::string editorText_;
  uint32_t editorChanges_ = 0;
  bool editorFocused_ = false;
};

}  // namespace vorda::app
