// A frame of 10,000 colour-keyed 32 x 32 sprites through the display list:
// recorded by the Sprite native as scripts record them, sorted and drawn
// onto an 800 x 600 screen. Once the list's pools have grown, a frame
// allocates nothing.
//
//   BM_RecordFrame        recording alone (the natives' share)
//   BM_RecordAndDrawFrame recording, sorting and drawing
//   BM_MainScreenFrame    the whole frame as the main screen draws it: the
//                         sprites recorded, then the background filled and
//                         the list sorted and drawn (MainScreen::DrawAll
//                         without a window to show it on)
#include <benchmark/benchmark.h>

#include <array>

#include "runtime/natives/native_groups.h"
#include "runtime/value.h"
#include "screen/main_screen.h"
#include "screen/pattern_list.h"
#include "screen/screen_natives.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "screen/surface.h"

namespace vorda {
namespace {

constexpr int kSprites = 10000;
constexpr int kPatternSide = 32;

// A sheet of 16 patterns of 32 x 32, each a filled square with a
// transparent corner.
class Sheet {
 public:
  Sheet() {
    sheet_.surface.SetSize(4 * (kPatternSide + 2), 4 * (kPatternSide + 2));
    for (int i = 0; i < 16; ++i) {
      int32_t left = (i % 4) * (kPatternSide + 2) + 1, top = (i / 4) * (kPatternSide + 2) + 1;
      Rect rect{left, top, left + kPatternSide, top + kPatternSide};
      sheet_.surface.FillRect(rect, 0x102030u * (i + 1));
      sheet_.surface.Pixels()[top * sheet_.surface.Width() + left] = 0xFF00FF;
      sheet_.elements.push_back({rect, 0xFF00FF});
    }
    PatternList().Append(&sheet_);
  }
  ~Sheet() { PatternList().Clear(); }

 private:
  TPatRects sheet_;
};

// Calls "native_set" as the interpreter does: the receiver slot with the
// six arguments below it (x, y, pattern, mirrored, zOrder).
class SpriteCaller {
 public:
  explicit SpriteCaller(NativeRoutine set) : set_(set) {}
  void Record(int32_t x, int32_t y, int32_t pattern, int32_t z) {
    TValue* p = &slots_[6];
    p[0] = TValue::Int(0);
    p[-1] = TValue::Int(0);
    p[-2] = TValue::Int(x);
    p[-3] = TValue::Int(y);
    p[-4] = TValue::Int(pattern);
    p[-5] = TValue::Int(0);
    p[-6] = TValue::Int(z);
    set_(p, 6, 0);
  }

 private:
  NativeRoutine set_;
  std::array<TValue, 7> slots_{};
};

void RecordFrame(TSpriteList& list, SpriteCaller& caller) {
  list.Clear();
  for (int i = 0; i < kSprites; ++i)
    caller.Record((i * 37) % 800, (i * 53) % 600, i % 16, i % 64 == 0 ? 1 : 0);
}

struct Frame {
  Sheet sheet;
  TSpriteList list;
  Surface screen{800, 600};
  SpriteCaller caller{FindNative(SpriteNatives(), "native_set")};
  Frame() { Targets() = {true, &list, &screen, {}}; }
  ~Frame() { Targets() = {}; }
};

void BM_RecordFrame(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    RecordFrame(frame.list, frame.caller);
    benchmark::DoNotOptimize(frame.list.Count());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond);

void BM_RecordAndDrawFrame(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    RecordFrame(frame.list, frame.caller);
    frame.list.Draw(frame.screen);
    benchmark::DoNotOptimize(frame.screen.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RecordAndDrawFrame)->Unit(benchmark::kMicrosecond);

void BM_MainScreenFrame(benchmark::State& state) {
  Sheet sheet;
  MainScreen screen;
  screen.Create();
  screen.SetClientSize(800, 600);
  SpriteCaller caller{FindNative(SpriteNatives(), "native_set")};
  for (auto _ : state) {
    RecordFrame(screen.DisplayList(), caller);
    screen.DrawAll();
    benchmark::DoNotOptimize(screen.BackSurface().Pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorda
