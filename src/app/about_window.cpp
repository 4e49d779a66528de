/*
 * Shows the application properties box with Dear ImGui. Show reads the box's rows afresh, makes
 * the banner picture once, and raises the visible_ flag. Draw, called each frame, lays out the
 * label and value table, the banner, the title line, the kernel ID and an OK button. The window's
 * close button and OK lower the flag again. The banner picture is made through the display and
 * handed back to it in the destructor.
 */
#include "app/about_window.h"

#include <SDL.h>
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/ui_text.h"
#include "device/image_file.h"
#include "device/sdl_display.h"
#include "platform/text_encoding.h"

namespace vorda::app {
namespace {

// A value as ImGui shows it: the project's text in UTF-8.
std::string Shown(const std::string& kernelText) { return platform::SjisToUtf8(kernelText); }

// Text that acts as a link: underlined in the link colour; answers whether
// it was clicked.
bool LinkText(const std::string& utf8) {
  // The link colour is pushed around the text alone, so the underline drawn next has to ask for
  // the same colour by itself.
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.10f, 0.30f, 0.80f, 1.0f));
  ImGui::TextUnformatted(utf8.c_str());
  ImGui::PopStyleColor();
  // The underline runs along the bottom edge of the rectangle of the text just drawn, from its
  // lower left corner to its lower right one.
  ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, ImGui::GetColorU32(ImVec4(0.10f, 0.30f, 0.80f, 1.0f)));
  if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  // IsItemClicked refers to the last item, the text, so this answers a click on the link's own
  // text.
  return ImGui::IsItemClicked();
}

}  // namespace

AboutWindow::AboutWindow(device::SdlDisplay& display, std::function<void()> openWebPage)
    : display_(display), openWebPage_(std::move(openWebPage)) {}

AboutWindow::~AboutWindow() { display_.FreeUiPicture(banner_); }

void AboutWindow::Show() {
  // The box is read again on each opening, so its values follow any change to the project since
  // the last opening.
  box_ = tools::ReadAboutBox();
  LoadBanner();
  visible_ = true;
}

void AboutWindow::LoadBanner() {
  // A banner made on an earlier opening is kept; only the first opening that finds a banner file
  // makes one.
  if (banner_ || box_.bannerFile.empty()) return;
  std::optional<device::Image> image = device::LoadImageFile(box_.bannerFile);
  if (!image) return;  // an unreadable picture is left out, as a missing one
  banner_ = display_.MakeUiPicture(image->pixels.data(), image->width, image->height);
  bannerWidth_ = image->width;
  bannerHeight_ = image->height;
}

void AboutWindow::Draw() {
  if (!visible_) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  // The text after ### is ImGui's ID for the window, so the window keeps its place and state when
  // the translated title changes.
  std::string title = UiText("Application Properties") + "###about";
  ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
  // Begin answers false when nothing of the window needs drawing, and End must still be called
  // then. Passing &visible_ gives the title bar a close button that clears the flag.
  if (!ImGui::Begin(title.c_str(), &visible_, flags)) {
    ImGui::End();
    return;
  }
  if (ImGui::BeginTable("##values", 2)) {
    ImGui::TableSetupColumn("##label", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("##value", ImGuiTableColumnFlags_WidthFixed, 260);
    for (const tools::AboutRow& row : box_.rows) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(UiText(row.label).c_str());
      ImGui::TableNextColumn();
      std::string value = Shown(row.value);
      // The project's address opens in the browser, and only when it is a
      // web address: the project file is not trusted with anything else.
      if (std::string_view(row.label) == "URL" && tools::IsWebAddress(box_.web)) {
        if (LinkText(value)) SDL_OpenURL(box_.web.c_str());
      } else {
        ImGui::TextWrapped("%s", value.c_str());
      }
    }
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted(UiText("This Program is created with").c_str());
  if (banner_) {
    ImGui::Image(reinterpret_cast<ImTextureID>(banner_),
                 ImVec2(static_cast<float>(bannerWidth_), static_cast<float>(bannerHeight_)));
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (ImGui::IsItemClicked() && openWebPage_) openWebPage_();
  }
  // The title line is a link too, but it runs the web-page command, not the project's own address.
  if (LinkText(box_.titleLine) && openWebPage_) openWebPage_();
  ImGui::TextUnformatted((UiText("Vorda-kernel-ID :") + " " + box_.kernelId).c_str());
  ImGui::Spacing();
  float buttonWidth = 80;
  // Centres the button: with a content width of 400, the cursor goes to (400 - 80) / 2 = 160.
  ImGui::SetCursorPosX((ImGui::GetWindowContentRegionMax().x - buttonWidth) * 0.5f);
  if (ImGui::Button(UiText("OK").c_str(), ImVec2(buttonWidth, 0))) visible_ = false;
  ImGui::End();
}

}  // namespace vorda::app
