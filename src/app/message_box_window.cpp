/*
 * Shows the error reports of the queue as an ImGui modal popup centred on the main viewport, drawn
 * again each frame while the queue is open. The queue supplies the current text and the counts,
 * and the buttons either dismiss that one report or all of them.
 */
#include "app/message_box_window.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/ui_text.h"

namespace vorda::app {
namespace {

// The "###" part makes ImGui's id independent of the translated title, so IsPopupOpen matches
// whatever text UiText gives.
constexpr const char* kPopupId = "###messagebox";

}  // namespace

void MessageBoxWindow::Draw() {
  if (!queue_.Open()) return;
  std::string title = UiText("Error") + kPopupId;
  if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(title.c_str());
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(320, 0), ImVec2(viewport->Size.x * 0.9f, viewport->Size.y * 0.8f));
  if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return;
  const std::string& text = queue_.Current();
  // A long report scrolls inside the box instead of growing past the window.
  float lineHeight = ImGui::GetTextLineHeightWithSpacing();
  ImVec2 textSize = ImGui::CalcTextSize(text.c_str());
  float height = std::min(textSize.y + lineHeight, viewport->Size.y * 0.6f);
  float width = std::min(textSize.x + 2 * lineHeight, viewport->Size.x * 0.85f);
  ImGui::BeginChild("##text", ImVec2(std::max(width, 300.0f), height), false, ImGuiWindowFlags_HorizontalScrollbar);
  ImGui::TextUnformatted(text.c_str());
  ImGui::EndChild();
  if (queue_.Waiting() > 1 || queue_.Dropped() > 0) {
    // Waiting counts the shown report too, so 3 waiting and 2 dropped shows 4.
    ImGui::TextDisabled("%s %zu", UiText("Errors waiting:").c_str(), queue_.Waiting() - 1 + queue_.Dropped());
  }
  bool close = ImGui::Button(UiText("OK").c_str(), ImVec2(90, 0));
  ImGui::SetItemDefaultFocus();
  ImGui::SameLine();
  if (ImGui::Button(UiText("Copy").c_str(), ImVec2(90, 0))) ImGui::SetClipboardText(text.c_str());
  if (queue_.Waiting() > 1) {
    ImGui::SameLine();
    if (ImGui::Button(UiText("Close all").c_str())) {
      queue_.DismissAll();
      ImGui::CloseCurrentPopup();
      // BeginPopupModal succeeded, so EndPopup must still be called before leaving early.
      ImGui::EndPopup();
      return;
    }
  }
  // Escape and Enter act as OK; Dismiss drops only the current report.
  if (close || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) ||
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
    queue_.Dismiss();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace vorda::app
