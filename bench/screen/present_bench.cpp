// The cost of presenting one 800 x 600 frame in the player's window: the
// pixels uploaded into the streaming texture, drawn with a menu bar and a
// status bar of Dear ImGui over them, and the buffers swapped (without
// waiting for the display's refresh). It needs a display; on a machine
// without one run it under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench/screen/present_bench
//
// (there OpenGL is Mesa's software renderer, so the figure is an upper
// bound). Where SDL can open no window at all it reports that and measures
// nothing.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/sdl_display.h"

namespace vorda::device {
namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

void DrawBars() {
  if (ImGui::BeginMainMenuBar()) {
    for (const char* menu : {"File", "Edit", "View", "Tools", "Help"}) {
      if (ImGui::BeginMenu(menu)) ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
  }
  ImGui::SetNextWindowPos(ImVec2(0, ImGui::GetIO().DisplaySize.y - ImGui::GetFrameHeight()));
  ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x, ImGui::GetFrameHeight()));
  ImGui::Begin("status", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  ImGui::Text("59.0 fps  0000111010  $page_stage");
  ImGui::End();
}

void BM_PresentFrame(benchmark::State& state) {
  SdlDisplay display;
  std::string error;
  if (!display.Open("present_bench", kWidth, kHeight, false, &error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  FrameImage frame{pixels.data(), kWidth, 0, 0, kWidth, kHeight, 0, display.TopBar(), kWidth, kHeight};
  uint32_t shade = 0;
  for (auto _ : state) {
    // A different picture every frame, so that nothing can be kept.
    state.PauseTiming();
    for (uint32_t& pixel : pixels) pixel = shade;
    shade = (shade + 0x010203) & 0xFFFFFF;
    state.ResumeTiming();
    display.Present(frame, DrawBars);
  }
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vorda::device
