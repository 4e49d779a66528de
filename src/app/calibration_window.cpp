#include "app/calibration_window.h"

#include <imgui.h>

#include <string>

#include "app/ui_text.h"
#include "sound/sound_manager.h"
#include "tools/report/messages.h"

namespace vorda::app {
namespace {

// The width of the signal's triangle while the window is open.
constexpr int32_t kSignalWidth = 700;

// A built-in text as the window shows it: translated, in UTF-8.
std::string Shown(const char* utf8) { return UiText(tools::Native(utf8)); }

void Calibrate(int32_t width, int32_t offset) {
  if (TSondrel* component = SoundComponent()) component->Calibrate(width, offset);
}

}  // namespace

void CalibrationWindow::Show() {
  visible_ = true;
  if (TSondrel* component = SoundComponent()) component->StartOutput();
  Calibrate(kSignalWidth, offset_);
}

void CalibrationWindow::Draw() {
  if (!visible_) return;
  ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_Appearing);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  std::string title = Shown("サウンド調整") + "###calibration";
  if (!ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::End();
    return;
  }
  ImGui::TextWrapped("%s", Shown("スライダーを動かして，音が最も大きくなる場所にあわせてください").c_str());
  ImGui::SetNextItemWidth(-1);
  int offset = offset_;
  if (ImGui::SliderInt("##offset", &offset, 0, 10000)) {
    offset_ = offset;
    Calibrate(kSignalWidth, offset_);
  }
  if (ImGui::Button("OK")) {
    // Width 0 ends the signal and keeps the offset.
    Calibrate(0, offset_);
    visible_ = false;
  }
  ImGui::End();
}

}  // namespace vorda::app
