// A second window of the program, for the development tools (the
// debugger): it draws with the main window's OpenGL context and ImGui's
// fonts, in an ImGui context of its own, so that a tool is not squeezed into
// a small game's window. Its events are picked out of the main window's
// event stream (DisplayEvents::otherWindow); closing it hides it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorda::device {

class SdlDisplay;

class SdlToolWindow {
 public:
  explicit SdlToolWindow(SdlDisplay& main);
  ~SdlToolWindow();
  SdlToolWindow(const SdlToolWindow&) = delete;
  SdlToolWindow& operator=(const SdlToolWindow&) = delete;

  // Shows the window (made the first time, width x height); false when the
  // main window is not open or the window cannot be made.
  bool Show(const std::string& utf8Title, int32_t width, int32_t height);
  void Hide();
  bool Visible() const;
  void SetTitle(const std::string& utf8Title);

  // Takes an SDL_Event when it is this window's: answers whether it was.
  bool TakeEvent(const void* sdlEvent);

  // Draws what `drawUi` draws with ImGui (filling the window) and shows it;
  // the main window is the one drawn in afterwards.
  void Present(const std::function<void()>& drawUi);

 private:
  struct State;
  SdlDisplay& main_;
  std::unique_ptr<State> state_;
};

}  // namespace vorda::device
