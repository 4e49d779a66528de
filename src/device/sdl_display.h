// The program's window on a display (SDL2 with an OpenGL 3 context): opening
// it, its caption, size and place, showing a frame of 32-bit pixels in its
// client area, the user interface drawn with Dear ImGui on top (the app
// draws its menus and status bar in a callback), and the window's events
// handed to the app as calls. The frame goes to the screen through one
// streaming texture that is updated with the new pixels every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorda::device {

// What happened, as the app wants to hear it. Mouse positions are in the
// game area's coordinates (below the menu bar).
struct DisplayEvents {
  std::function<void()> quit;
  std::function<void(int32_t width, int32_t height)> resized;  // the game area
  std::function<void(int32_t x, int32_t y)> moved;
  std::function<void(int32_t x, int32_t y, bool left, bool right)> mouseDown;
  std::function<void(int32_t x, int32_t y, bool left, bool right)> mouseMove;
  std::function<void(bool leftReleased, bool rightReleased)> mouseUp;
  // A key pressed while the user interface does not take the keyboard:
  // SDL's key code and whether Ctrl is held.
  std::function<void(int32_t sdlKey, bool ctrl)> keyDown;
  std::function<void(bool active)> activated;
  // An event of another window of the program (an SDL_Event): answers
  // whether that window took it; the main window then ignores it.
  std::function<bool(const void* sdlEvent)> otherWindow;
};

struct FrameImage {
  const uint32_t* pixels = nullptr;  // 0x00RRGGBB
  int32_t pitch = 0;                 // pixels to a row
  int32_t left = 0, top = 0, width = 0, height = 0;  // the part shown
  // Where in the game area it goes (full screen: centred).
  int32_t destinationX = 0, destinationY = 0, destinationWidth = 0, destinationHeight = 0;
};

class SdlDisplay {
 public:
  SdlDisplay();
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Opens the window with a game area of width x height (plus the bars),
  // or borderless over the whole display. False, with `error`, when there is
  // no display.
  bool Open(const std::string& utf8Title, int32_t width, int32_t height, bool fullScreen, std::string* error);
  bool IsOpen() const;

  // The heights the user interface takes above and below the game area.
  void SetBars(int32_t top, int32_t bottom);
  int32_t TopBar() const { return topBar_; }

  void SetTitle(const std::string& utf8Title);
  // Borderless over the whole display, or back to the window it was.
  void SetFullScreen(bool fullScreen);
  void SetGameAreaSize(int32_t width, int32_t height);
  void SetPosition(int32_t x, int32_t y);
  void Position(int32_t& x, int32_t& y) const;
  void DisplaySize(int32_t& width, int32_t& height) const;
  bool Active() const { return active_; }

  // A picture the user interface shows (ImGui::Image takes the answer as
  // its texture): 0x00RRGGBB pixels, `width` to a row, uploaded once and
  // kept while the window is open. 0 when no window is open.
  uintptr_t AddUiImage(const uint32_t* pixels, int32_t width, int32_t height);

  // Hands every waiting event to `events`; waits up to `waitMs` for the
  // first when there is none.
  void PollEvents(const DisplayEvents& events, int32_t waitMs = 0);

  // Shows the frame and, over it, what `drawUi` draws with ImGui; then
  // swaps. The last frame is kept, so `drawUi` may be shown again with it.
  void Present(const FrameImage& frame, const std::function<void()>& drawUi);
  void PresentAgain(const std::function<void()>& drawUi);

  // A picture for the user interface (ImGui::Image's texture) from
  // 0x00RRGGBB pixels; 0 when there is no window. Freed with FreeUiPicture
  // before the display closes.
  uintptr_t MakeUiPicture(const uint32_t* pixels, int32_t width, int32_t height);
  void FreeUiPicture(uintptr_t picture);

  // The window's pixels as shown (for screenshots of the real window): the
  // last frame and `drawUi` drawn again and read before they are shown.
  bool ReadBack(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height, const std::function<void()>& drawUi);

  // What a second window of the program shares with this one: the OpenGL
  // context it draws with and ImGui's fonts (an ImFontAtlas); null before Open.
  void* GlContext() const;
  void* UiFonts() const;
  // Makes this window the one OpenGL and ImGui draw in again.
  void MakeCurrent() const;

 private:
  // Draws the last frame and the user interface into the hidden buffer.
  void Render(const std::function<void()>& drawUi);

  struct State;
  std::unique_ptr<State> state_;
  int32_t topBar_ = 0;
  int32_t bottomBar_ = 0;
  bool active_ = true;
};

}  // namespace vorda::device
