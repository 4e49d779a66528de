/*
 * Draws the script's input box, selection box and in-game text editor as ImGui windows, converting
 * their Shift-JIS texts to UTF-8 for display and back for answers. The dialogs themselves are only
 * read: each user action is queued through Answer, and Answers hands the queue over and empties
 * it. Opening and change counters, compared with the last ones seen, tell a fresh opening from a
 * redrawn frame, so text and focus are reset only then.
 */
#include "app/dialog_windows.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "app/ui_text.h"
#include "platform/text_encoding.h"

namespace vorda::app {
namespace {

using Kind = DialogAnswer::Kind;

constexpr float kButtonWidth = 90;
// ImGui's own font is fixed-pitch, 13 pixels high: the editor scales it.
constexpr float kUiFontPixels = 13;

// A dialog's own text: translated while it is the default the dialog came
// with, the script's text as it stands otherwise.
std::string Shown(const std::string& text, const char* defaultText) {
  // A caption still "Input" shows UiText("Input"); a caption the script set is converted from
  // Shift-JIS and shown untranslated.
  return text == defaultText ? UiText(defaultText) : platform::SjisToUtf8(text);
}

// A button caption without the "&" that marks the access key.
std::string WithoutAccessMark(std::string text) {
  // Every '&' goes: "&Yes" becomes "Yes", and "A&&B" becomes "AB".
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// The window starts centred on the main window, the first time it opens.
// Begins a dialog's window, centred when it appears and brought to the front
// when it was just opened; `open` turns false when its close box is used.
bool BeginDialog(const std::string& title, bool opened, bool* open) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The pivot of 0.5, 0.5 puts the window's centre, not its corner, on the viewport's centre.
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (opened) ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoCollapse;
  // The callers call End whatever this answers, as ImGui needs End after every Begin.
  return ImGui::Begin(title.c_str(), open, flags);
}

}  // namespace

void DialogWindows::Answer(Kind kind, int32_t tag, std::string text) {
  pending_.push_back({kind, tag, std::move(text)});
}

std::vector<DialogAnswer> DialogWindows::Answers(const Dialogs&) {
  std::vector<DialogAnswer> answers;
  // The swap hands over the queue and leaves pending_ empty for the next frame's answers.
  answers.swap(pending_);
  return answers;
}

void DialogWindows::Draw(const Dialogs& dialogs, float gameLeft, float gameTop) {
  if (dialogs.input.Visible()) DrawInput(dialogs.input);
  if (dialogs.select.Visible()) DrawSelect(dialogs.select);
  if (dialogs.editor.Editing()) {
    DrawEditor(dialogs.editor, gameLeft, gameTop);
  } else {
    // Cleared while no edit is on, so the next edit does not start by reporting a lost focus.
    editorFocused_ = false;
  }
}

void DialogWindows::DrawInput(const InputDialog& dialog) {
  // A new opening count means the script opened the box again; only then is the field refilled, so
  // typing is not overwritten each frame.
  bool opened = dialog.Openings() != inputOpenings_;
  if (opened) {
    inputOpenings_ = dialog.Openings();
    inputText_ = platform::SjisToUtf8(dialog.Text());
  }
  std::string title = Shown(dialog.Caption(), "Input") + "###inputbox";
  bool open = true;
  if (BeginDialog(title, opened, &open)) {
    ImGui::TextUnformatted(Shown(dialog.Label(), "Input Strings:").c_str());
    if (opened) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(280);
    bool entered = ImGui::InputText("##text", &inputText_, ImGuiInputTextFlags_EnterReturnsTrue);
    // Each edit sends the whole field, back in Shift-JIS, so the script's copy follows the typing.
    if (ImGui::IsItemEdited()) Answer(Kind::InputType, 0, platform::Utf8ToSjis(inputText_));
    bool ok = ImGui::Button(UiText("OK").c_str(), ImVec2(kButtonWidth, 0)) || entered;
    ImGui::SameLine();
    bool cancel = ImGui::Button(UiText("Cancel").c_str(), ImVec2(kButtonWidth, 0)) ||
                  (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
                   ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)));
    // OK wins when both are seen in one frame.
    if (ok)
      Answer(Kind::InputOk);
    else if (cancel)
      Answer(Kind::InputCancel);
  }
  ImGui::End();
  // Reported after End, once the close box has cleared `open`.
  if (!open) Answer(Kind::InputClose);
}

void DialogWindows::DrawSelect(const SelectDialog& dialog) {
  bool opened = dialog.Openings() != selectOpenings_;
  // Updated every frame, since this box has no text of its own to refill.
  selectOpenings_ = dialog.Openings();
  std::string title = Shown(dialog.Caption(), "Confirm") + "###selectbox";
  bool open = true;
  if (BeginDialog(title, opened, &open)) {
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
    ImGui::TextUnformatted(platform::SjisToUtf8(dialog.Message()).c_str());
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    bool first = true;
    for (int32_t tag = 1; tag <= SelectDialog::kButtons; ++tag) {
      if (!dialog.ButtonVisible(tag)) continue;
      if (!first) ImGui::SameLine();
      first = false;
      std::string caption = WithoutAccessMark(platform::SjisToUtf8(dialog.ButtonCaption(tag)));
      // The tag suffix gives each button its own ID, even when two captions match.
      caption += "##button" + std::to_string(tag);
      if (ImGui::Button(caption.c_str(), ImVec2(kButtonWidth, 0))) Answer(Kind::SelectPress, tag);
    }
    // The first button is the default one, the second the cancelling one.
    if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) {
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) Answer(Kind::SelectPress, 1);
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) Answer(Kind::SelectPress, 2);
    }
  }
  ImGui::End();
  if (!open) Answer(Kind::SelectClose);
}

void DialogWindows::DrawEditor(const TextEditor& editor, float gameLeft, float gameTop) {
  const EditorPlacement& place = editor.Placement();
  bool changed = editor.Changes() != editorChanges_;
  if (changed) {
    editorChanges_ = editor.Changes();
    editorText_ = platform::SjisToUtf8(editor.Text());
  }
  // The placement is relative to the game's area: a game drawn at x 100 with place.x 20 puts the
  // editor at x 120.
  ImGui::SetNextWindowPos(ImVec2(gameLeft + static_cast<float>(place.x), gameTop + static_cast<float>(place.y)));
  // Sizes below one become one pixel, so a zero is not taken by ImGui as fit-to-content.
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(std::max(place.width, 1)), static_cast<float>(std::max(place.height, 1))));
  if (changed) ImGui::SetNextWindowFocus();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
  // Four style values are pushed; PopStyleVar(4) after End removes them all.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, static_cast<float>(TextEditor::kFieldPadding)));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
  if (ImGui::Begin("##texteditor", nullptr, flags)) {
    // A font of 26 pixels, for example, scales ImGui's 13-pixel font by 2.
    if (place.fontSize > 0) ImGui::SetWindowFontScale(static_cast<float>(place.fontSize) / kUiFontPixels);
    if (changed) ImGui::SetKeyboardFocusHere();
    bool edited = false;
    if (place.singleLine) {
      ImGui::SetNextItemWidth(-1);
      ImGui::InputText("##field", &editorText_);
      edited = ImGui::IsItemEdited();
    } else {
      ImGui::InputTextMultiline("##memo", &editorText_, ImVec2(-1, -1));
      edited = ImGui::IsItemEdited();
    }
    if (edited) Answer(Kind::EditorType, 0, platform::Utf8ToSjis(editorText_));
    // Losing the focus closes the editor: a click elsewhere ends the edit.
    bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    if (editorFocused_ && !focused && !changed) Answer(Kind::EditorLoseFocus);
    // A change counts as focused, since the focus asked for on that frame may not have arrived
    // yet; a loss is reported only after the editor has held focus.
    editorFocused_ = focused || changed;
  }
  ImGui::End();
  ImGui::PopStyleVar(4);
}

}  // namespace vorda::app
