/*
 * Opens an SDL window with an OpenGL 3 context, shows the game's frame as one texture stretched
 * between a top and a bottom bar, and draws ImGui over it in the same context. Open comes first;
 * until it makes a window, most methods return at once. Present uploads a frame and keeps it, so
 * PresentAgain and ReadBack can draw it again with the UI. PollEvents turns SDL events into
 * DisplayEvents calls, with sizes and y coordinates measured in the game area, not counting the
 * bars.
 */
#include "device/sdl_display.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

// Set before GL/gl.h so the header declares prototypes for the functions beyond OpenGL 1.1.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <optional>
#include <vector>

#include "device/fonts.h"
#include "device/sdl_events.h"
#include "device/ui_render.h"

namespace vorda::device {
namespace {

// ImGui's own font with the Japanese glyphs of the default font merged in,
// so that translated captions and the kernel's Japanese texts show.
void LoadUiFont() {
  ImGuiIO& io = ImGui::GetIO();
  // The default font goes first because MergeMode adds the next font's glyphs into the font before
  // it.
  io.Fonts->AddFontDefault();
  std::optional<FontFile> file = DefaultFontFile();
  if (!file) return;
  ImFontConfig merge;
  merge.MergeMode = true;
  // FontNo picks the face inside a collection file, the index DefaultFontFile reports.
  merge.FontNo = file->index;
  // 13 pixels matches ImGui's built-in font; only the Japanese ranges are added to the atlas.
  io.Fonts->AddFontFromFileTTF(file->path.c_str(), 13.0f, &merge, io.Fonts->GetGlyphRangesJapanese());
}

}  // namespace

struct SdlDisplay::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint texture = 0;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  // The last frame given to Present, drawn again by PresentAgain and ReadBack.
  FrameImage last;
  // Set only once Open has started the ImGui backends, so the destructor shuts down only what was
  // started.
  bool imguiReady = false;
  ImGuiContext* ui = nullptr;
  ImFontAtlas* fonts = nullptr;
  // Textures made by AddUiImage, all deleted with the display.
  std::vector<GLuint> uiImages;
};

SdlDisplay::SdlDisplay() : state_(std::make_unique<State>()) {}

// The ImGui backends shut down and textures are deleted while the GL context still exists. The
// video subsystem is quit only when a window exists, because Open quits it itself when window
// creation fails.
SdlDisplay::~SdlDisplay() {
  if (state_->imguiReady) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (state_->texture) glDeleteTextures(1, &state_->texture);
  if (!state_->uiImages.empty())
    glDeleteTextures(static_cast<GLsizei>(state_->uiImages.size()), state_->uiImages.data());
  if (state_->context) SDL_GL_DeleteContext(state_->context);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplay::Open(const std::string& utf8Title, int32_t width, int32_t height, bool fullScreen,
                      std::string* error) {
  auto fail = [error](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
  // The window is taller than the game by both bars: with a 640x480 game, a 20-pixel top bar and a
  // 24-pixel bottom bar, it is 640x524. SetBars called before Open only records the bars.
  state_->window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height + topBar_ + bottomBar_, flags);
  if (!state_->window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  state_->context = SDL_GL_CreateContext(state_->window);
  // The window stays open on this failure; the destructor closes it.
  if (!state_->context) return fail("cannot draw in the window (OpenGL 3)");
  SDL_GL_MakeCurrent(state_->window, state_->context);
  SDL_GL_SetSwapInterval(0);  // the frame loop keeps the pace

  IMGUI_CHECKVERSION();
  state_->ui = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the program
  ImGui::StyleColorsLight();
  // The atlas is filled before any frame is drawn, because the renderer builds its font texture
  // from it.
  LoadUiFont();
  state_->fonts = ImGui::GetIO().Fonts;
  ImGui_ImplSDL2_InitForOpenGL(state_->window, state_->context);
  // GLSL 1.30 is the shading language of OpenGL 3.0, the context version asked for above.
  ImGui_ImplOpenGL3_Init("#version 130");
  state_->imguiReady = true;

  // A single texture is reused for every frame; Present allocates its storage. Nearest filtering
  // keeps the pixels sharp when the frame is scaled.
  glGenTextures(1, &state_->texture);
  glBindTexture(GL_TEXTURE_2D, state_->texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

uintptr_t SdlDisplay::AddUiImage(const uint32_t* pixels, int32_t width, int32_t height) {
  // Returns 0 before a context exists; GL never hands out 0 as a texture name.
  if (!state_->context) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // GL_BGRA with the REV type reads each 32-bit value as 0xAARRGGBB, so 0x00RRGGBB pixels load as
  // they are; GL_RGB8 drops the unused top byte. Row length 0 above makes each row exactly width
  // pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  state_->uiImages.push_back(texture);
  return texture;
}

bool SdlDisplay::IsOpen() const { return state_->window != nullptr; }

void* SdlDisplay::GlContext() const { return state_->context; }
void* SdlDisplay::UiFonts() const { return state_->fonts; }

// Makes both this window's GL context and its ImGui context current before drawing or handling its
// events.
void SdlDisplay::MakeCurrent() const {
  if (!state_->window) return;
  SDL_GL_MakeCurrent(state_->window, state_->context);
  ImGui::SetCurrentContext(state_->ui);
}

// Keeps the game area's height under the new bars. A 524-pixel window with bars of 20 and 24 holds
// a game 480 tall; with new bars of 30 and 0 the window becomes 510. In desktop full screen the
// window size stays, so the game area changes instead.
void SdlDisplay::SetBars(int32_t top, int32_t bottom) {
  int32_t width = 0, height = 0;
  if (state_->window) SDL_GetWindowSize(state_->window, &width, &height);
  int32_t game = height - topBar_ - bottomBar_;
  topBar_ = top;
  bottomBar_ = bottom;
  if (state_->window && !(SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP))
    SDL_SetWindowSize(state_->window, width, game + top + bottom);
}

void SdlDisplay::SetTitle(const std::string& utf8Title) {
  if (state_->window) SDL_SetWindowTitle(state_->window, utf8Title.c_str());
}

void SdlDisplay::SetFullScreen(bool fullScreen) {
  if (state_->window) SDL_SetWindowFullscreen(state_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Like AddUiImage, but not tracked: the caller frees it with FreeUiPicture. It relies on the
// unpack row length being 0, which Present restores after each upload.
uintptr_t SdlDisplay::MakeUiPicture(const uint32_t* pixels, int32_t width, int32_t height) {
  if (!state_->window || width <= 0 || height <= 0) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  return texture;
}

void SdlDisplay::FreeUiPicture(uintptr_t picture) {
  auto texture = static_cast<GLuint>(picture);
  if (state_->window && texture) glDeleteTextures(1, &texture);
}

void SdlDisplay::SetGameAreaSize(int32_t width, int32_t height) {
  if (state_->window) SDL_SetWindowSize(state_->window, width, height + topBar_ + bottomBar_);
}

void SdlDisplay::SetPosition(int32_t x, int32_t y) {
  if (state_->window) SDL_SetWindowPosition(state_->window, x, y);
}

void SdlDisplay::Position(int32_t& x, int32_t& y) const {
  x = y = 0;
  if (state_->window) SDL_GetWindowPosition(state_->window, &x, &y);
}

// Uses the display holding the window, or the first display when there is no window or SDL reports
// an error index. It falls back to 800x600 if the mode cannot be read.
void SdlDisplay::DisplaySize(int32_t& width, int32_t& height) const {
  SDL_DisplayMode mode{};
  int index = state_->window ? SDL_GetWindowDisplayIndex(state_->window) : 0;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 800;
    height = 600;
  }
}

void SdlDisplay::PollEvents(const DisplayEvents& events, int32_t waitMs) {
  SDL_Event event;
  // A positive waitMs blocks up to that long for the first event; after it, the loop only drains
  // what is already queued.
  bool first = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
  if (!first) return;
  do {
    Uint32 window = EventWindow(event);
    // An event for another window goes to otherWindow first; when that handler returns true, the
    // event is skipped here.
    if (events.otherWindow && window != 0 && window != SDL_GetWindowID(state_->window) && events.otherWindow(&event))
      continue;
    // ImGui sees each event first. While it wants the mouse or the keyboard, those events do not
    // reach the game.
    if (state_->imguiReady) ImGui_ImplSDL2_ProcessEvent(&event);
    bool uiMouse = state_->imguiReady && ImGui::GetIO().WantCaptureMouse;
    bool uiKeys = state_->imguiReady && ImGui::GetIO().WantCaptureKeyboard;
    // A handler left empty is skipped.
    auto call = [](const auto& handler, auto... args) {
      if (handler) handler(args...);
    };
    switch (event.type) {
      case SDL_QUIT:
        call(events.quit);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          call(events.quit);  // with a second window open, closing this one sends no SDL_QUIT
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          call(events.resized, event.window.data1, event.window.data2 - topBar_ - bottomBar_);
        else if (event.window.event == SDL_WINDOWEVENT_MOVED)
          call(events.moved, event.window.data1, event.window.data2);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          call(events.activated, (active_ = true));
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          call(events.activated, (active_ = false));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (!uiMouse) {
          // mouseDown gets the buttons held right now, including the one just pressed; mouseUp
          // gets only the button released. y is shifted into game coordinates and is negative over
          // the top bar.
          Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
          call(events.mouseDown, event.button.x, event.button.y - topBar_, (buttons & SDL_BUTTON_LMASK) != 0,
               (buttons & SDL_BUTTON_RMASK) != 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (!uiMouse)
          call(events.mouseMove, event.motion.x, event.motion.y - topBar_, (event.motion.state & SDL_BUTTON_LMASK) != 0,
               (event.motion.state & SDL_BUTTON_RMASK) != 0);
        break;
      case SDL_MOUSEBUTTONUP:
        if (!uiMouse) call(events.mouseUp, event.button.button == SDL_BUTTON_LEFT, event.button.button == SDL_BUTTON_RIGHT);
        break;
      case SDL_KEYDOWN:
        // F3 and F10 reach the game even while ImGui has the keyboard; the code passed is SDL's
        // key code.
        if (!uiKeys || event.key.keysym.sym == SDLK_F3 || event.key.keysym.sym == SDLK_F10)
          call(events.keyDown, static_cast<int32_t>(event.key.keysym.sym), (event.key.keysym.mod & KMOD_CTRL) != 0);
        break;
      default:
        break;
    }
  } while (SDL_PollEvent(&event));
}

void SdlDisplay::Present(const FrameImage& frame, const std::function<void()>& drawUi) {
  if (!state_->window) return;
  state_->last = frame;
  glBindTexture(GL_TEXTURE_2D, state_->texture);
  // Storage is reallocated only when the frame size changes; other frames only overwrite it.
  if (frame.width != state_->textureWidth || frame.height != state_->textureHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, frame.width, frame.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    state_->textureWidth = frame.width;
    state_->textureHeight = frame.height;
  }
  // pitch counts pixels, so the sub-rectangle at (left, top) of a wider buffer uploads in place.
  // For top 4, left 8 and pitch 336, reading starts at pixels + 1352. The row length is reset
  // afterwards so later uploads read tight rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.pitch);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  frame.pixels + static_cast<size_t>(frame.top) * frame.pitch + frame.left);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  PresentAgain(drawUi);
}

void SdlDisplay::PresentAgain(const std::function<void()>& drawUi) {
  if (!state_->window) return;
  Render(drawUi);
  SDL_GL_SwapWindow(state_->window);
}

void SdlDisplay::Render(const std::function<void()>& drawUi) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const FrameImage& frame = state_->last;
  // Zero until the first Present; before that only the UI is drawn.
  if (state_->textureWidth > 0) {
    float top = static_cast<float>(topBar_);
    // On the background draw list, so every ImGui window draws over the game. The destination is
    // moved down by the top bar.
    ImGui::GetBackgroundDrawList()->AddImage(
        reinterpret_cast<ImTextureID>(static_cast<intptr_t>(state_->texture)),
        ImVec2(static_cast<float>(frame.destinationX), top + static_cast<float>(frame.destinationY)),
        ImVec2(static_cast<float>(frame.destinationX + frame.destinationWidth),
               top + static_cast<float>(frame.destinationY + frame.destinationHeight)));
  }
  if (drawUi) drawUi();
  RenderUi(state_->window, 0, 0, 0);
}

bool SdlDisplay::ReadBack(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height,
                          const std::function<void()>& drawUi) {
  if (!state_->window) return false;
  Render(drawUi);
  // With high DPI the drawable can be larger than the window, so this is the real pixel size read.
  SDL_GL_GetDrawableSize(state_->window, &width, &height);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  std::vector<uint32_t> rows(pixels.size());
  // The back buffer is read before the swap, so the capture matches what the swap then shows.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // OpenGL's rows run bottom up.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] = rows[static_cast<size_t>(height - 1 - y) * width + x] & 0xFFFFFF;
  SDL_GL_SwapWindow(state_->window);
  return true;
}

}  // namespace vorda::device
