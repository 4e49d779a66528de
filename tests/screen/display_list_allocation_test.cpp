// Thousands of sprites are recorded every frame: once the display list has
// grown to a frame's needs, recording, drawing and emptying it take no
// memory from the heap. The program's memory budget shows it: with the
// limit set to what is in use, any allocation fails.
#include <gtest/gtest.h>

#include <array>
#include <new>

#include "runtime/memory_budget.h"
#include "runtime/natives/native_groups.h"
#include "screen/screen_natives.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "screen/surface.h"

namespace vorda::test {
namespace {

// Calls a Sprite native as the interpreter does: the receiver slot with the
// integer arguments below it.
void CallNative(const char* name, std::initializer_list<int32_t> args) {
  std::array<TValue, 8> slots{};
  TValue* p = &slots[args.size()];
  int32_t i = 1;
  for (int32_t value : args) p[-i++] = TValue::Int(value);
  FindNative(SpriteNatives(), name)(p, static_cast<int32_t>(args.size()), 0);
}

// While it lives, the memory limit is what is in use: any allocation fails.
class HeapFrozen {
 public:
  HeapFrozen() : limit_(MemoryLimit()) { SetMemoryLimit(MemoryInUse()); }
  ~HeapFrozen() { SetMemoryLimit(limit_); }
  HeapFrozen(const HeapFrozen&) = delete;
  HeapFrozen& operator=(const HeapFrozen&) = delete;

 private:
  size_t limit_;
};

void RecordFrame(TSpriteList& list) {
  list.Clear();
  for (int32_t i = 0; i < 500; ++i) {
    CallNative("native_set", {0, i % 320, i % 240, 0, i % 2, i % 7});
    CallNative("native_drawLine", {i, 0, 0, i, 0xFF, 3});
    CallNative("_n_fillPolygon", {i, i, 3 + i % 20, 0xFF00, i % 5});
  }
}

TEST(DisplayListAllocations, ASteadyFrameTakesNothingFromTheHeap) {
  TSpriteList list;
  Surface screen(320, 240);
  Targets() = {true, &list, &screen, {}};
  RecordFrame(list);
  list.Draw(screen);

  bool allocated = false;
  {
    HeapFrozen frozen;
    try {
      RecordFrame(list);
      list.Draw(screen);
    } catch (const std::bad_alloc&) {
      allocated = true;
    }
  }
  EXPECT_FALSE(allocated);
  EXPECT_EQ(list.Count(), 1500u);
  Targets() = {};
}

}  // namespace
}  // namespace vorda::test
