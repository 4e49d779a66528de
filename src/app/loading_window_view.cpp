/*
 * Loads the loading picture into the display as a UI texture and draws it each frame as a
 * borderless ImGui window with a centred label and a progress bar. Load must succeed first: until
 * then picture_ is 0 and Draw shows nothing. Load also hands the picture's size to the loading
 * window's logic through Use, and Draw takes its visibility, size and bar width from that logic.
 */
#include "app/loading_window_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <optional>

#include "app/ui_text.h"
#include "device/image_file.h"
#include "device/sdl_display.h"
#include "platform/file_system.h"
#include "screen/loading_window.h"

namespace vorda::app {
namespace {

// The label's place on the picture, below the picture's tiles.
constexpr float kLabelTop = 82;

}  // namespace

bool LoadingWindowView::Load(device::SdlDisplay& display, const std::string& nativeProgramFolder,
                             LoadingWindow& window, std::string* error) {
  // The case of the file's name is ignored, so "Loading.PNG" is found too.
  std::optional<std::string> path = platform::FindPathIgnoringCase(nativeProgramFolder + "/kernel/images/loading.png");
  if (!path) {
    // The message names the path as it was asked for, since no match was found.
    if (error) *error = nativeProgramFolder + "/kernel/images/loading.png is missing";
    return false;
  }
  std::optional<device::Image> image = device::LoadImageFile(*path, error);
  if (!image) return false;
  // AddUiImage answers a texture handle, with 0 for failure; that failure leaves `error` as it is.
  picture_ = display.AddUiImage(image->pixels.data(), image->width, image->height);
  if (picture_ == 0) return false;
  // Only after the picture is in the display does the loading window learn its size.
  window.Use(image->width, image->height);
  return true;
}

void LoadingWindowView::Draw(const LoadingWindow& window) {
  if (!window.Visible() || picture_ == 0) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImVec2 size(static_cast<float>(window.PictureWidth()), static_cast<float>(window.PictureHeight()));
  // The pivot (0.5, 0.5) puts the window's centre on the viewport's centre, every frame.
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size);
  // No padding and no border, so the picture fills the window exactly; the background is white.
  // These three pushes are undone after End, whether or not Begin succeeded.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 1, 1, 1));
  // Stays on top of the game and the other windows, and takes no focus.
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  if (ImGui::Begin("##loading", nullptr, flags)) {
    // The flags keep the window from taking focus, so it is brought to the front explicitly each
    // frame to stay over the game and the other windows.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Image(reinterpret_cast<ImTextureID>(picture_), size);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    std::string label = UiText("Now Loading.....");
    float labelWidth = ImGui::CalcTextSize(label.c_str()).x;
    // Centred across the picture: a 320-pixel picture and a 120-pixel label put the text 100
    // pixels from the left, kLabelTop below the top.
    draw->AddText(ImVec2(origin.x + (size.x - labelWidth) / 2, origin.y + kLabelTop), IM_COL32(0x40, 0x48, 0x50, 0xFF),
                  label.c_str());
    // The bar grows from the left edge along the bottom, kBarHeight tall and BarWidth() pixels
    // wide; a width of 0 draws nothing.
    if (window.BarWidth() > 0) {
      float bottom = origin.y + size.y;
      draw->AddRectFilled(ImVec2(origin.x, bottom - LoadingWindow::kBarHeight),
                          ImVec2(origin.x + static_cast<float>(window.BarWidth()), bottom),
                          IM_COL32(LoadingBarColour::kRed, LoadingBarColour::kGreen, LoadingBarColour::kBlue, 0xFF));
    }
  }
  // ImGui needs End after every Begin, even one that answered false.
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
}

}  // namespace vorda::app
