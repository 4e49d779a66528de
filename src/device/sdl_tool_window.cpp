/*
 * Runs the second window on SDL and ImGui. Show creates the window and its own ImGui context once,
 * sharing the main window's fonts and OpenGL context; later calls only show it again. Each drawing
 * step goes through InWindow, which points the shared context and ImGui at this window and hands
 * both back afterwards. TakeEvent feeds this window's events to its ImGui context, and Present
 * draws only while the window is visible.
 */
#include "device/sdl_tool_window.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "device/sdl_display.h"
#include "device/sdl_events.h"
#include "device/ui_render.h"

namespace vorda::device {

struct SdlToolWindow::State {
  SDL_Window* window = nullptr;
  ImGuiContext* ui = nullptr;
  bool visible = false;
};

namespace {

// Runs `work` with this window's ImGui context and OpenGL surface current,
// then gives both back to the main window.
template <class Work>
void InWindow(SdlDisplay& main, SDL_Window* window, ImGuiContext* ui, Work&& work) {
  // The single OpenGL context is moved onto this window's surface rather than a second context
  // being made.
  SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(main.GlContext()));
  ImGui::SetCurrentContext(ui);
  work();
  // The main window is current again afterwards, so callers may go on drawing there without
  // switching back.
  main.MakeCurrent();
}

}  // namespace

SdlToolWindow::SdlToolWindow(SdlDisplay& main) : main_(main), state_(std::make_unique<State>()) {}

SdlToolWindow::~SdlToolWindow() {
  if (state_->ui) {
    // The backends belong to this window's context, so they are shut down inside it before that
    // context is destroyed.
    InWindow(main_, state_->window, state_->ui, [] {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    });
    ImGui::DestroyContext(state_->ui);
    main_.MakeCurrent();
  }
  if (state_->window) SDL_DestroyWindow(state_->window);
}

bool SdlToolWindow::Show(const std::string& utf8Title, int32_t width, int32_t height) {
  if (!main_.IsOpen() || !main_.GlContext()) return false;
  if (!state_->window) {
    state_->window = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state_->window) return false;
    // The main window's fonts (with the Japanese glyphs) serve here too.
    state_->ui = ImGui::CreateContext(static_cast<ImFontAtlas*>(main_.UiFonts()));
    InWindow(main_, state_->window, state_->ui, [this] {
      // No ImGui settings file is read or written for this window.
      ImGui::GetIO().IniFilename = nullptr;
      ImGui::StyleColorsLight();
      ImGui_ImplSDL2_InitForOpenGL(state_->window, main_.GlContext());
      ImGui_ImplOpenGL3_Init("#version 130");
    });
  }
  // On later calls width and height go unused; only the title, showing and raising happen.
  SDL_SetWindowTitle(state_->window, utf8Title.c_str());
  SDL_ShowWindow(state_->window);
  SDL_RaiseWindow(state_->window);
  state_->visible = true;
  return true;
}

void SdlToolWindow::Hide() {
  if (state_->window) SDL_HideWindow(state_->window);
  state_->visible = false;
}

bool SdlToolWindow::Visible() const { return state_->visible; }

void SdlToolWindow::SetTitle(const std::string& utf8Title) {
  if (state_->window) SDL_SetWindowTitle(state_->window, utf8Title.c_str());
}

bool SdlToolWindow::TakeEvent(const void* sdlEvent) {
  const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
  if (!state_->window) return false;
  if (EventWindow(event) != SDL_GetWindowID(state_->window)) return false;
  // Closing only hides the window; the window and its ImGui context stay for the next Show.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    Hide();
    return true;
  }
  // The event arrives while the main window's context is current, so that context is put back
  // after ImGui reads it.
  ImGuiContext* saved = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(state_->ui);
  ImGui_ImplSDL2_ProcessEvent(&event);
  ImGui::SetCurrentContext(saved);
  return true;
}

void SdlToolWindow::Present(const std::function<void()>& drawUi) {
  // Also a no-op before the first Show, when there is no window yet.
  if (!state_->visible || !state_->window) return;
  InWindow(main_, state_->window, state_->ui, [&] {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (drawUi) drawUi();
    RenderUi(state_->window, 0.94f, 0.94f, 0.94f);
    SDL_GL_SwapWindow(state_->window);
  });
}

}  // namespace vorda::device
