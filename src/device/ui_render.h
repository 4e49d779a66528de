// The end of every ImGui frame a window of the program shows: ImGui's draw
// data rendered over the whole drawable, cleared first to a colour. The
// window's OpenGL surface and ImGui context must be current. (Internal to
// the device layer: it names SDL and OpenGL.)
#pragma once

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <GL/gl.h>

namespace vorda::device {

inline void RenderUi(SDL_Window* window, float red, float green, float blue) {
  ImGui::Render();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(red, green, blue, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vorda::device
