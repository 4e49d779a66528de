/*
 * Draws the console as an ImGui window over a shared tools::ConsoleLog: its buttons act on the
 * log, its child area lists the entries, and shownRevision_ holds the log revision last handled,
 * so each batch of new lines moves the view at most once.
 */
#include "app/console_window.h"

#include <imgui.h>

#include <string>

#include "app/ui_text.h"

namespace vorda::app {

void ConsoleWindow::Draw() {
  if (!visible_) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowSize(ImVec2(viewport->Size.x * 0.8f, viewport->Size.y * 0.45f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.1f, viewport->Pos.y + viewport->Size.y * 0.5f),
                          ImGuiCond_FirstUseEver);
  // The part after "###" fixes the window's ID, so its place and size stay put when the translated
  // title changes.
  std::string title = UiText("Console") + "###console";
  if (!ImGui::Begin(title.c_str(), &visible_, ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::End();
    return;
  }
  log_.MarkSeen();
  if (ImGui::Button(UiText("Clear").c_str())) log_.Clear();
  ImGui::SameLine();
  if (ImGui::Button(UiText("Copy").c_str())) ImGui::SetClipboardText(log_.AllText().c_str());
  ImGui::SameLine();
  ImGui::Checkbox(UiText("Errors only").c_str(), &errorsOnly_);
  ImGui::SameLine();
  ImGui::TextDisabled("%s %d", UiText("Errors:").c_str(), log_.ErrorCount());
  ImGui::Separator();

  ImGui::BeginChild("##lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
  // Read before the lines are added, so it reflects last frame's layout; the 1-pixel slack still
  // counts a view a fraction short of the end as being at the bottom.
  const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
  for (const tools::ConsoleEntry& entry : log_.Entries()) {
    if (entry.kind == tools::ConsoleEntry::Kind::Error) {
      ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
      ImGui::TextUnformatted(entry.text.c_str());
      ImGui::PopStyleColor();
    } else if (!errorsOnly_) {
      ImGui::TextUnformatted(entry.text.c_str());
    }
  }
  // New lines keep the newest in view unless the user scrolled up to read.
  if (log_.Revision() != shownRevision_) {
    if (atBottom) ImGui::SetScrollHereY(1.0f);
    shownRevision_ = log_.Revision();
  }
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace vorda::app
