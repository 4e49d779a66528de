// How each kind of sprite draws, and the display list's order and
// hit-testing rule.
#include <gtest/gtest.h>

#include "screen/pattern_list.h"
#include "screen/sprite_list.h"
#include "screen/sprites.h"

namespace vorda::test {
namespace {

// A fresh surface reads 0, so any pixel nothing drew on shows kBlack.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kKey = 0x00FF00;     // the patterns' transparent colour
constexpr uint32_t kLeftHalf = 0xFF0000;
constexpr uint32_t kRightHalf = 0x0000FF;

// One sheet in the pattern list with one pattern, 33 x 10 at (2, 2): its
// left half red, its right half blue, and its top-left pixel transparent.
class SpriteDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet_.surface.SetSize(40, 20);
    Rect inside{2, 2, 35, 12};
    // The loops stop before bottom and right, so rows 2 to 11 and columns 2 to 34 are painted;
    // columns below 2 + 33 / 2 = 18 are red (16 of them), the other 17 blue.
    for (int32_t y = inside.top; y < inside.bottom; ++y)
      for (int32_t x = inside.left; x < inside.right; ++x)
        sheet_.surface.Pixels()[y * 40 + x] = x < inside.left + inside.Width() / 2 ? kLeftHalf : kRightHalf;
    // Pixel (2, 2), the pattern's top-left, takes the key colour.
    sheet_.surface.Pixels()[2 * 40 + 2] = kKey;
    // Giving the element kKey as its key is what leaves that pixel undrawn.
    sheet_.elements.push_back({inside, kKey});
    PatternList().Append(&sheet_);
    target.SetSize(200, 100);
  }
  void TearDown() override { PatternList().Clear(); }

  uint32_t At(int32_t x, int32_t y) const { return target.ReadPixel(x, y); }

  // Records pattern 0 at (100, 50).
  TGrpSprite& AddPattern(bool mirrored) {
    // An empty TValue records the sprite with no owner.
    auto& sprite = list.Add<TGrpSprite>(TValue{});
    sprite.x = 100;
    sprite.y = 50;
    sprite.pattern = 0;
    sprite.mirrored = mirrored;
    sprite.zOrder = 0;
    return sprite;
  }

  Surface target;
  TSpriteList list;

 private:
  TPatRects sheet_;
};

TEST_F(SpriteDrawingTest, APatternIsCentredOnItsPosition) {
  TGrpSprite& sprite = AddPattern(false);
  list.Draw(target);
  // 33 wide: from 100 - 16 = 84 to 116; 10 high: from 45 to 54.
  EXPECT_EQ(At(83, 50), kBlack);
  // Row 46 rather than 45 is probed because (84, 45) is the keyed pixel.
  EXPECT_EQ(At(84, 46), kLeftHalf);
  EXPECT_EQ(At(116, 50), kRightHalf);
  EXPECT_EQ(At(117, 50), kBlack);
  EXPECT_EQ(At(90, 44), kBlack);
  // 45 + 10 - 1 = 54 is the last row.
  EXPECT_EQ(At(90, 54), kLeftHalf);
  EXPECT_EQ(At(84, 45), kBlack) << "the transparent colour is not drawn";
  Rect bounds = sprite.Bounds();
  EXPECT_EQ(bounds.left, 84);
  // The bounds' right is exclusive: 84 + 33 = 117.
  EXPECT_EQ(bounds.right, 117);
  EXPECT_EQ(bounds.top, 45);
}

TEST_F(SpriteDrawingTest, AMirroredPatternShowsItsRightHalfOnTheLeft) {
  AddPattern(true);
  list.Draw(target);
  // Unmirrored, column 85 would show pattern column 1 (red); mirrored it shows column 33 - 1 - 1 =
  // 31 (blue), and 115 shows column 1.
  EXPECT_EQ(At(85, 50), kRightHalf);
  EXPECT_EQ(At(115, 50), kLeftHalf);
}

TEST_F(SpriteDrawingTest, ANumberThatNamesNoPatternDrawsNothing) {
  // Only pattern 0 exists: -1 lies below it, 1 and 1000 past the end.
  for (int32_t pattern : {-1, 1, 1000}) {
    TGrpSprite& sprite = AddPattern(false);
    sprite.pattern = pattern;
    Rect bounds = sprite.Bounds();
    // An unknown pattern still gets bounds one pixel wide.
    EXPECT_EQ(bounds.right - bounds.left, 1) << pattern;
  }
  list.Draw(target);
  for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(At(x, 50), kBlack) << x;
}

TEST_F(SpriteDrawingTest, ATurnedPatternTurnsByTheAngleBroughtIntoOneTurn) {
  auto draw = [&](int32_t angle) {
    Surface canvas(200, 100);
    // Drawn directly, without a list, onto a fresh canvas, so whole images can be compared.
    TDxGrpSprite sprite;
    sprite.x = 100;
    sprite.y = 50;
    sprite.pattern = 0;
    sprite.angle = angle;
    sprite.Draw(canvas);
    return std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 200 * 100);
  };
  // -90 and -450 both become 270 once brought into one turn, so their images match that of 270;
  // -90 and 90 must differ.
  EXPECT_EQ(draw(-90), draw(270));
  EXPECT_EQ(draw(-450), draw(270));
  EXPECT_NE(draw(-90), draw(90));
  // A quarter turn clockwise: the left half is now on top, 33 high.
  std::vector<uint32_t> quarter = draw(90);
  // Turned a quarter, the 33-wide pattern stands 33 high around row 50, so row 40 falls in the
  // half that was on the left and row 60 in the other.
  EXPECT_EQ(quarter[40 * 200 + 100], kLeftHalf);
  EXPECT_EQ(quarter[60 * 200 + 100], kRightHalf);
}

TEST(Angle256, DegreesBecomeTurnsAfterNormalising) {
  struct {
    int32_t degrees, turns;
  } cases[] = {{-90, 192}, {0, 0}, {90, 64}, {359, 255}, {360, 0}, {450, 64}, {-360, 0}, {-450, 192},
               {INT32_MIN, 164}};
  // Each case fits bringing the angle into 0..359 and then scaling by 256 / 360 with the fraction
  // dropped: 359 gives 255.3, so 255; INT32_MIN leaves -128, that is 232 degrees, 164.98, so 164.
  for (const auto& c : cases) EXPECT_EQ(Angle256(c.degrees), c.turns) << c.degrees;
}

TEST(SpriteListOrder, SmallerDepthsDrawLastAndEqualDepthsInTheirOrder) {
  struct Case {
    const char* what;
    int32_t firstDepth, secondDepth;
    uint32_t seen;
  } cases[] = {{"0 recorded first still covers 5", 0, 5, 0x111111},
               {"0 recorded second covers 5", 5, 0, 0x222222},
               {"equal depths: the later covers", 3, 3, 0x222222}};
  // Both rectangles cover the whole 10 x 10 target, so the pixel at (5, 5) shows which was drawn
  // last.
  for (const Case& c : cases) {
    TSpriteList list;
    Surface target(10, 10);
    int32_t depths[] = {c.firstDepth, c.secondDepth};
    uint32_t colors[] = {0x111111, 0x222222};
    for (int i = 0; i < 2; ++i) {
      auto& rect = list.Add<TRectSprite>(TValue{});
      rect.x = 0;
      rect.y = 0;
      rect.x2 = 10;
      rect.y2 = 10;
      rect.zOrder = depths[i];
      // Kernel colours have red in the low byte; these read the same.
      rect.color = colors[i];
    }
    list.Draw(target);
    EXPECT_EQ(target.ReadPixel(5, 5), c.seen) << c.what;
  }
}

// A map whose pixel at (x, y) holds x + 1000 * y, viewed through a view
// that wraps around its right and bottom edges.
TEST(MapSprite, TheViewWrapsAroundTheMap) {
  struct Case {
    int32_t mapWidth, mapHeight, scrollX, scrollY, viewWidth, viewHeight;
  } cases[] = {{320, 10, 300, 0, 100, 10},   // a 20-pixel piece, then 80 from the left edge
               {320, 40, 300, 30, 100, 20},  // four pieces
               {320, 40, 10, 35, 100, 20},   // wrapping down only
               {320, 40, 0, 0, 100, 20}};    // one piece
  for (const Case& c : cases) {
    auto map = std::make_shared<Surface>(c.mapWidth, c.mapHeight);
    for (int32_t y = 0; y < c.mapHeight; ++y)
      for (int32_t x = 0; x < c.mapWidth; ++x) map->Pixels()[y * c.mapWidth + x] = 1 + x + 1000 * y;
    map->SetTransparentColor(0);
    TMapSprite sprite;
    // The view sits at (3, 2) on a target 6 wider and 4 taller, leaving margins that would catch
    // stray pixels.
    sprite.x = 3;
    sprite.y = 2;
    sprite.map = map;
    sprite.mapWidth = c.mapWidth;
    sprite.mapHeight = c.mapHeight;
    sprite.scrollX = c.scrollX;
    sprite.scrollY = c.scrollY;
    sprite.viewWidth = c.viewWidth;
    sprite.viewHeight = c.viewHeight;
    Surface target(c.viewWidth + 6, c.viewHeight + 4);
    sprite.Draw(target);
    int wrong = 0;
    for (int32_t j = 0; j < c.viewHeight; ++j)
      for (int32_t i = 0; i < c.viewWidth; ++i) {
        // Wrapping by modulo: in the first case view column 25 reads map column (300 + 25) % 320 =
        // 5.
        uint32_t expected = 1 + (c.scrollX + i) % c.mapWidth + 1000 * ((c.scrollY + j) % c.mapHeight);
        wrong += target.ReadPixel(3 + i, 2 + j) != expected;
      }
    EXPECT_EQ(wrong, 0) << "scrolled to " << c.scrollX << "," << c.scrollY;
    // Column 3 + viewWidth is the first past the view and must keep the target's 0.
    EXPECT_EQ(target.ReadPixel(3 + c.viewWidth, 2), 0u) << "nothing beyond the view";
  }
}

TEST(MapSprite, WithoutAMapNothingIsDrawn) {
  TMapSprite sprite;
  sprite.viewWidth = 10;
  sprite.viewHeight = 10;
  Surface target(10, 10);
  // Filled first so any drawing would change the probed pixel.
  target.FillRect({0, 0, 10, 10}, 0x123456);
  sprite.Draw(target);
  EXPECT_EQ(target.ReadPixel(5, 5), 0x123456u);
}

TEST(HitTestRule, CentresCloserThanTheHalfSizes) {
  // (10, 10)-(30, 20): centre (20, 15), half sizes 10 and 5.
  Rect sprite{10, 10, 30, 20};
  struct {
    int32_t x, y;
    bool hit;
  } cases[] = {{20, 15, true}, {11, 15, true}, {29, 19, true}, {10, 15, false},
               {30, 15, false}, {20, 10, false}, {20, 20, false}, {0, 0, false}};
  // The probes sit one pixel inside each edge and on each edge: one pixel in from the left or top
  // hits, and a probe starting on any edge misses.
  for (const auto& c : cases)
    EXPECT_EQ(CentresOverlap(sprite, {c.x, c.y, c.x + 1, c.y + 1}), c.hit) << c.x << "," << c.y;
}

}  // namespace
}  // namespace vorda::test
