// The application properties box (Help > About..), drawn with Dear ImGui
// over the game: the game's title, version, author, mail, web address,
// licence and AppID, the kernel's banner, title line and ID, and "OK". What
// it shows is read afresh each time it opens (tools/about_box.h). Clicking
// the web address opens it in the browser when it is an http:// or https://
// address; clicking the banner or the title line runs the web-page command.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/about_box.h"

namespace vorda::device {
class SdlDisplay;
}

namespace vorda::app {

class AboutWindow {
 public:
  AboutWindow(device::SdlDisplay& display, std::function<void()> openWebPage);
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  void Show();
  bool Visible() const { return visible_; }
  // Draws it (within the window's ImGui frame) and acts on its clicks.
  void Draw();

 private:
  void LoadBanner();

  device::SdlDisplay& display_;
  std::function<void()> openWebPage_;
  tools::AboutBox box_;
  bool visible_ = false;
  uintptr_t banner_ = 0;  // the banner's picture, made when first shown
  int32_t bannerWidth_ = 0;
  int32_t bannerHeight_ = 0;
};

}  // namespace vorda::app
