// The drawing half of a frame: many sprites from one sheet onto an 800 x 600
// screen surface.
//
//   BM_KeyedSprites_Vorda      10,000 colour-keyed 32 x 32 sprites (Surface::Draw)
//   BM_KeyedSprites_SDL        the same blits through SDL_BlitSurface with a
//                              colour key on 32-bit surfaces; reports
//                              vorda_over_sdl, Vorda's time per frame over SDL's
//   BM_KeyedSprites_SDL_RLE    the same with SDL's run-length acceleration
//                              (reports vorda_over_sdl_rle)
//   BM_MirroredSprites_Vorda   half of the 10,000 mirrored (no SDL equivalent)
//   BM_RotatedAlphaSprites     2,000 rotated, blended 64 x 64 sprites
//
// Every case reports ms_per_frame and allocations_per_frame (operator new
// calls while drawing, counted by the replacement below; it must be 0).
//
// A frame is a `Scene`: the sheet, and the sprites in drawing order as a
// display list holds them once sorted. A display-list case records the
// scene's sprites into the list and draws it through the same `DrawScene`.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "screen/surface.h"

// Every allocation of the program counted, so that a case can tell whether
// drawing allocates.
namespace {
uint64_t allocations = 0;
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace vorda {
namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kClearColour = 0x203040;

// One sprite of a frame: where its centre is, which pattern, how drawn.
struct SpriteDraw {
  int32_t x = 0, y = 0;
  int32_t pattern = 0;
  bool mirrored = false;
  int32_t angle = 0;    // 256ths of a turn
  int32_t alpha = 255;  // 255: opaque
};

struct Scene {
  Surface sheet;
  std::vector<Rect> patterns;
  std::vector<SpriteDraw> sprites;
};

// A sheet of 8 x 8 patterns of `size` pixels, each a disc of its own
// colours on the key colour (a sprite is about three quarters opaque).
void MakeSheet(Scene& scene, int32_t size) {
  scene.sheet.SetSize(8 * size, 8 * size);
  scene.sheet.SetTransparentColor(kKey);
  for (int32_t row = 0; row < 8; ++row) {
    for (int32_t column = 0; column < 8; ++column) {
      const Rect cell{column * size, row * size, (column + 1) * size, (row + 1) * size};
      scene.patterns.push_back(cell);
      const double radius = size / 2.0;
      for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
          const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
          scene.sheet.Pixels()[(cell.top + y) * scene.sheet.Width() + cell.left + x] =
              dx * dx + dy * dy < radius * radius
                  ? uint32_t(0x010203 * (row * 8 + column) + 0x101010 + x * 4 + y * 1024)
                  : kKey;
        }
    }
  }
}

// Sprites spread over the screen and a little past its edges, the same
// every run.
Scene MakeScene(int32_t count, int32_t size, bool someMirrored, bool rotated) {
  Scene scene;
  MakeSheet(scene, size);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525 + 1013904223;
    return (seed >> 8) % range;
  };
  for (int32_t i = 0; i < count; ++i) {
    SpriteDraw sprite;
    sprite.x = int32_t(next(kScreenWidth + size)) - size / 2;
    sprite.y = int32_t(next(kScreenHeight + size)) - size / 2;
    sprite.pattern = int32_t(next(64));
    sprite.mirrored = someMirrored && next(2) == 0;
    if (rotated) {
      sprite.angle = int32_t(next(256));
      sprite.alpha = 64 + int32_t(next(160));
    }
    scene.sprites.push_back(sprite);
  }
  return scene;
}

// One frame as the sprites draw it: the screen cleared, then each sprite
// centred on its position (a mirrored one passes its rectangle mirrored).
void DrawScene(Surface& screen, const Scene& scene) {
  screen.FillRect(screen.ClientRect(), kClearColour);
  const int32_t sheetWidth = scene.sheet.Width();
  for (const SpriteDraw& s : scene.sprites) {
    const Rect& p = scene.patterns[size_t(s.pattern)];
    const Rect source = s.mirrored ? Rect{sheetWidth - p.left, p.top, sheetWidth - p.right, p.bottom} : p;
    if (s.angle == 0 && s.alpha == 255)
      screen.Draw(s.x - p.Width() / 2, s.y - p.Height() / 2, source, scene.sheet, true);
    else
      screen.RotatedAlphaDraw(s.x, s.y, p.Width(), p.Height(), source, scene.sheet, 0.5, 0.5, true, s.angle, s.alpha);
  }
}

// The last measured time per frame of each case, for the ratios.
std::map<std::string, double>& FrameTimes() {
  static std::map<std::string, double> times;
  return times;
}

// Runs `drawFrame` once per iteration; reports ms per frame and the
// allocations made while drawing (after one frame to warm up).
template <class DrawFrame>
void TimeFrames(benchmark::State& state, const std::string& name, DrawFrame drawFrame) {
  drawFrame();
  uint64_t drawingAllocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const uint64_t before = allocations;
    drawFrame();
    drawingAllocations += allocations - before;
    benchmark::ClobberMemory();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    double(state.iterations());
  FrameTimes()[name] = ms;
  state.counters["ms_per_frame"] = ms;
  state.counters["allocations_per_frame"] = double(drawingAllocations) / double(state.iterations());
}

void BM_KeyedSprites_Vorda(benchmark::State& state) {
  const Scene scene = MakeScene(10000, 32, false, false);
  Surface screen(kScreenWidth, kScreenHeight);
  TimeFrames(state, "vorda", [&] { DrawScene(screen, scene); });
}

// The same frame through SDL: 32-bit surfaces, the sheet colour-keyed.
void SdlKeyedSprites(benchmark::State& state, bool runLengths, const char* ratioName) {
  const Scene scene = MakeScene(10000, 32, false, false);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, scene.sheet.Width(), scene.sheet.Height(), 32, SDL_PIXELFORMAT_RGB888);
  if (screen == nullptr || sheet == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (int32_t y = 0; y < sheet->h; ++y)
    std::memcpy(static_cast<uint8_t*>(sheet->pixels) + y * sheet->pitch, scene.sheet.Pixels() + y * sheet->w,
                size_t(sheet->w) * 4);
  SDL_SetColorKey(sheet, SDL_TRUE, kKey);
  if (runLengths) SDL_SetSurfaceRLE(sheet, 1);
  TimeFrames(state, ratioName, [&] {
    SDL_FillRect(screen, nullptr, kClearColour);
    for (const SpriteDraw& s : scene.sprites) {
      const Rect& p = scene.patterns[size_t(s.pattern)];
      SDL_Rect from{p.left, p.top, p.Width(), p.Height()};
      SDL_Rect to{s.x - p.Width() / 2, s.y - p.Height() / 2, 0, 0};
      SDL_BlitSurface(sheet, &from, screen, &to);
    }
  });
  if (FrameTimes().count("vorda") && FrameTimes()[ratioName] > 0)
    state.counters[std::string("vorda_over_") + ratioName] = FrameTimes()["vorda"] / FrameTimes()[ratioName];
  SDL_FreeSurface(sheet);
  SDL_FreeSurface(screen);
}

void BM_KeyedSprites_SDL(benchmark::State& state) { SdlKeyedSprites(state, false, "sdl"); }
void BM_KeyedSprites_SDL_RLE(benchmark::State& state) { SdlKeyedSprites(state, true, "sdl_rle"); }

void BM_MirroredSprites_Vorda(benchmark::State& state) {
  const Scene scene = MakeScene(10000, 32, true, false);
  Surface screen(kScreenWidth, kScreenHeight);
  TimeFrames(state, "vorda_mirrored", [&] { DrawScene(screen, scene); });
}

void BM_RotatedAlphaSprites(benchmark::State& state) {
  const Scene scene = MakeScene(2000, 64, true, true);
  Surface screen(kScreenWidth, kScreenHeight);
  TimeFrames(state, "vorda_rotated", [&] { DrawScene(screen, scene); });
}

BENCHMARK(BM_KeyedSprites_Vorda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedSprites_SDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedSprites_SDL_RLE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirroredSprites_Vorda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedAlphaSprites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorda
