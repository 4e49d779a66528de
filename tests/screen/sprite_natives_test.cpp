// The Sprite natives as scripts call them: what they record (only in the
// drawn frame), the adjust offset, the polygon table, texts and fonts, and
// the owners behind mouse hits, which the display list holds alive.
#include <gtest/gtest.h>

#include "screen/pattern_list.h"
#include "screen/screen_script_fixture.h"
#include "screen/sprite_drawing_state.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"

namespace vorda::test {
namespace {

// The script class Sprite only declares its natives; CompileWithNatives binds each name to the
// table from SpriteNatives(), and Hero below extends it, so a Hero body can call them directly.
constexpr const char* kSpriteSource =
    "extends Object;"
    "native native_init; native native_set; native native_setText; native _n_setFont;"
    "native native_textExtent; native native_drawLine; native native_fillRect; native _n_setPolygon;"
    "native _n_fillPolygon; native _n_drawDxSprite; native _n_drawMapSprite; native _n_drawChip;"
    "native native_getPWidth; native native_getPHeight; native native_free; native _n_patternOf; native _n_hasWord;";

class SpriteNativesTest : public ScreenScriptTest {
 protected:
  void SetUp() override {
    ScreenScriptTest::SetUp();
    CompileWithNatives("Sprite", kSpriteSource, SpriteNatives());
    Compile("Hero",
            "extends Sprite; function setName(n) { name = n; }"
            "function rect(x1, y1, x2, y2) { native_fillRect(x1, y1, x2, y2); }"
            "function put(x, y, pattern) { native_set(0, x, y, pattern); }");
    target.SetSize(64, 64);
    // Fields in order: drawFrame on, the list to record into, the 64 x 64 target, and no map
    // surface, so by default the natives record and the map natives have nothing to view.
    Targets() = {true, &list, &target, {}};
    // Reset so each test starts with no adjust offset, an unfilled polygon table and the default
    // font.
    DrawingState() = {};
    sheet_.surface.SetSize(40, 20);
    // Pattern 0 is the element {1, 1, 34, 11}, 33 x 10, which the size test reads back; no pattern
    // 1 exists.
    sheet_.elements.push_back({{1, 1, 34, 11}, 0});
    PatternList().Append(&sheet_);
  }
  void TearDown() override {
    // Emptied before the base tear-down, so the owners held by recorded sprites drop their counts
    // while the scripts still exist.
    list.Clear();
    Targets() = {};
    DrawingState() = {};
    // The pattern list is shared by every test, so the pointer to sheet_ must leave it before
    // sheet_ is destroyed.
    PatternList().Clear();
    ScreenScriptTest::TearDown();
  }

  // Runs statements as the body of a Hero (so the natives are its own).
  void Run(const std::string& statements) { ASSERT_EQ(Eval("extends Hero; " + statements), 0) << statements; }

  template <class Kind>
  Kind* Recorded(size_t index) {
    // Null when the index is past the end or the entry is of another kind, so callers assert on
    // every pointer before reading fields.
    return index < list.Count() ? dynamic_cast<Kind*>(&list.At(index)) : nullptr;
  }

  TSpriteList list;
  Surface target;

 private:
  TPatRects sheet_;
};

TEST_F(SpriteNativesTest, RecordingNativesRecordOnlyInTheDrawnFrame) {
  struct Case {
    const char* call;
    bool (*isKind)(TfSprite&);
  } cases[] = {
      {"native_set(0, 10, 10, 0);", [](TfSprite& s) { return dynamic_cast<TGrpSprite*>(&s) != nullptr; }},
      {"native_setText(1, 2, \"hi\", 255, 12);", [](TfSprite& s) { return dynamic_cast<TTxtSprite*>(&s) != nullptr; }},
      {"native_drawLine(1, 2, 3, 4);", [](TfSprite& s) { return dynamic_cast<TLineSprite*>(&s) != nullptr; }},
      {"native_fillRect(1, 2, 3, 4);", [](TfSprite& s) { return dynamic_cast<TRectSprite*>(&s) != nullptr; }},
      {"_n_fillPolygon(1, 2, 3);", [](TfSprite& s) { return dynamic_cast<TPolygonSprite*>(&s) != nullptr; }},
      {"_n_drawDxSprite(1, 2, 0, 0, 0, 45, 128, 2);",
       [](TfSprite& s) { return dynamic_cast<TDxGrpSprite*>(&s) != nullptr; }},
  };
  // Each call runs twice: with drawFrame off nothing may be recorded, then with it on exactly one
  // sprite of the expected kind; the arguments are the fewest each native accepts.
  for (const Case& c : cases) {
    Targets().drawFrame = false;
    Run(c.call);
    EXPECT_EQ(list.Count(), 0u) << c.call;
    Targets().drawFrame = true;
    Run(c.call);
    ASSERT_EQ(list.Count(), 1u) << c.call;
    EXPECT_TRUE(c.isKind(list.At(0))) << c.call;
    list.Clear();
  }
}

TEST_F(SpriteNativesTest, TooFewArgumentsRecordNothing) {
  // Every call is one argument short of its form in the previous test.
  Run("native_set(0, 10, 10); native_setText(1, 2); native_drawLine(1, 2, 3); native_fillRect(1, 2, 3);"
      "_n_fillPolygon(1, 2); _n_drawDxSprite(1, 2, 0, 0, 0, 45, 128);");
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(SpriteNativesTest, TheAdjustOffsetMovesWhatIsRecordedAfter) {
  // native_set's fifth and sixth arguments set mirroring and depth; the second call leaves them
  // out and gets false and 0.
  Run("native_set(0, 100, 50, 0, 1, 7); setAdjust(10, 20); native_set(0, 100, 50, 0);"
      "native_drawLine(1, 2, 30, 40, 255, 3);");
  auto* before = Recorded<TGrpSprite>(0);
  auto* after = Recorded<TGrpSprite>(1);
  auto* line = Recorded<TLineSprite>(2);
  ASSERT_TRUE(before && after && line);
  EXPECT_EQ(before->x, 100);
  EXPECT_TRUE(before->mirrored);
  EXPECT_EQ(before->zOrder, 7);
  // setAdjust is subtracted from what is recorded after it: 100 - 10 = 90 and 50 - 20 = 30.
  EXPECT_EQ(after->x, 90);
  EXPECT_EQ(after->y, 30);
  EXPECT_FALSE(after->mirrored);
  EXPECT_EQ(after->zOrder, 0);
  // The line's ends are both moved: 1 - 10 = -9 and 40 - 20 = 20; colour and depth are not.
  EXPECT_EQ(line->x, -9);
  EXPECT_EQ(line->y2, 20);
  EXPECT_EQ(line->color, 255u);
  EXPECT_EQ(line->zOrder, 3);
}

TEST_F(SpriteNativesTest, APolygonTakesAtMost99PointsOfTheTable) {
  // The table gets (i, 2i) for i from 0 to 100; _n_fillPolygon takes an offset and a count, so the
  // first fill asks for 100 points moved by (1000, 0).
  Run("for ($i = 0; $i < 101; $i++) _n_setPolygon($i, $i, 2 * $i);"
      "_n_fillPolygon(1000, 0, 100); _n_fillPolygon(0, 0, 3); _n_fillPolygon(0, 0, 0);");
  auto* all = Recorded<TPolygonSprite>(0);
  auto* three = Recorded<TPolygonSprite>(1);
  auto* none = Recorded<TPolygonSprite>(2);
  ASSERT_TRUE(all && three && none);
  ASSERT_EQ(all->points.size(), 99u);
  // Point 98 is (98 + 1000, 2 * 98) = (1098, 196).
  EXPECT_EQ(all->points[98].x, 1098);
  EXPECT_EQ(all->points[98].y, 196);
  EXPECT_EQ(three->points.size(), 3u);
  EXPECT_TRUE(none->points.empty());
  EXPECT_EQ(DrawingState().polygon[99].x, 99) << "index 100 is ignored";
}

TEST_F(SpriteNativesTest, TextsTakeTheCurrentFontAndShortCallsAreShown) {
  // The flags after the font name are bold, italic and underline; "score " + 10 is joined by the
  // script before the native sees it; the last call passes only three arguments.
  Run("_n_setFont(\"Serif\", 1, 0, 1); native_setText(5, 6, \"score \" + 10, 255, 20, 2); native_setText(5, 6, 7);");
  auto* text = Recorded<TTxtSprite>(0);
  auto* shortCall = Recorded<TTxtSprite>(1);
  ASSERT_TRUE(text && shortCall);
  EXPECT_EQ(text->text, "score 10");
  EXPECT_EQ(text->fontName, "Serif");
  EXPECT_TRUE(text->bold);
  EXPECT_FALSE(text->italic);
  EXPECT_TRUE(text->underline);
  EXPECT_EQ(text->size, 20);
  EXPECT_EQ(text->zOrder, 2);
  // With three arguments the number is shown as its text, white at size 12, and exactly one
  // message box is raised.
  EXPECT_EQ(shortCall->text, "7");
  EXPECT_EQ(shortCall->color, 0xFFFFFFu);
  EXPECT_EQ(shortCall->size, 12);
  EXPECT_EQ(boxes, std::vector<std::string>{"SetText...3"});
}

TEST_F(SpriteNativesTest, PatternSizesAndTextExtentWithoutATarget) {
  // Without a target the pattern sizes still come from the pattern list, but text has nothing to
  // be measured on and gives 0.
  Targets().target = nullptr;
  Run("$w = native_getPWidth(0); $h = native_getPHeight(0); $none = native_getPWidth(1);"
      "$tw = native_textExtent(0, \"wide text\", 12);");
  // Width and height of the element rectangle: 34 - 1 = 33 and 11 - 1 = 10; pattern 1 does not
  // exist, so 0.
  EXPECT_EQ(Global("$w"), "33");
  EXPECT_EQ(Global("$h"), "10");
  EXPECT_EQ(Global("$none"), "0");
  EXPECT_EQ(Global("$tw"), "0");
}

TEST_F(SpriteNativesTest, TextExtentMeasuresInTheFontLastDrawnOnTheTarget) {
  Run("_n_setFont(\"Serif\", 1); native_setText(0, 0, \"Wide\", 255, 30);");
  // Drawing the list is what puts the recorded text's font onto the target; recording alone does
  // not.
  list.Draw(target);
  // A first argument of 0 asks for the width, 1 for the height.
  Run("$w = native_textExtent(0, \"Wide text\", 20); $h = native_textExtent(1, \"Wide text\", 20);");
  // The expected extent takes the name and bold from the last drawn font but the size 20 passed to
  // native_textExtent, not the drawn 30.
  Point extent = Surface::TextExtent("Wide text", {"Serif", 20, true});
  EXPECT_EQ(Global("$w"), std::to_string(extent.x));
  EXPECT_EQ(Global("$h"), std::to_string(extent.y));
}

TEST_F(SpriteNativesTest, WithoutAMapSurfaceTheMapNativesDoNothing) {
  // Both calls return without recording while Targets().map is empty.
  Run("_n_drawMapSprite(0, 0, 64, 64); _n_drawChip(0, 0, 0);");
  EXPECT_EQ(list.Count(), 0u);

  auto map = std::make_shared<Surface>(100, 80);
  Targets().map = map;
  // The map width comes from the surface (100), the view size from the arguments, and the depth
  // defaults to 10; a call made by the evaluated body itself records no owner.
  Run("_n_drawMapSprite(5, 6, 64, 48);");
  auto* view = Recorded<TMapSprite>(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Owner(), nullptr);
  EXPECT_EQ(view->mapWidth, 100);
  EXPECT_EQ(view->viewHeight, 48);
  EXPECT_EQ(view->zOrder, 10);
}

TEST_F(SpriteNativesTest, AHitFindsEachOwnerOnceInListOrder) {
  // b has one rectangle, a has two overlapping ones, and the map view covers the whole target but
  // has no owner.
  Run("$a = new Hero(); $b = new Hero();"
      "$b.rect(0, 0, 10, 10);"
      "$a.rect(20, 20, 40, 40); $a.rect(25, 25, 45, 45);"
      "_n_drawMapSprite(0, 0, 64, 64);");
  TfObject* a = ObjectOf(*root->Lookup("$a")->ValueRef());
  TfObject* b = ObjectOf(*root->Lookup("$b")->ValueRef());
  // The probe lies inside both of a's rectangles, yet a is listed once.
  EXPECT_EQ(list.HitTest({30, 30, 31, 31}), std::vector<TfObject*>{a});
  // The whole-target probe reaches b and a in recording order; the ownerless map view adds
  // nothing.
  EXPECT_EQ(list.HitTest({0, 0, 64, 64}), (std::vector<TfObject*>{b, a}));
  // Only the ownerless map view covers (60, 60), so no owner is found.
  EXPECT_TRUE(list.HitTest({60, 60, 61, 61}).empty());
}

TEST_F(SpriteNativesTest, TheListHoldsItsOwnersAliveUntilEmptied) {
  // Dropping $hero leaves the recorded pattern as the only holder of that Hero.
  Run("$hero = new Hero(); $hero.setName(\"first\"); $hero.put(10, 10, 0); $hero = null;");
  ASSERT_EQ(list.Count(), 1u);
  TfObject* owner = list.At(0).Owner();
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->refCount, 1) << "only the sprite holds it";
  // New heroes take free blocks of the pool; the held one is not free.
  Run("for ($i = 0; $i < 50; $i++) { $other = new Hero(); $other.setName(\"other\"); }");
  // The held Hero is still found and keeps its name, so none of the 50 new ones took its block.
  ASSERT_EQ(list.HitTest({10, 10, 11, 11}), std::vector<TfObject*>{owner});
  EXPECT_EQ(*StringObjectText(*MemberSlot(owner, "name")), "first");
  list.Clear();
  EXPECT_EQ(owner->refCount, 0);
}

TEST_F(SpriteNativesTest, ExtremeNumbersDrawAndHitWithoutHarm) {
  auto map = std::make_shared<Surface>(32, 32);
  Targets().map = map;
  // The adjust offset is subtracted from coordinates at both ends of the int32 range and from
  // floats near 1e27; only the count is checked, so everything else must simply run through.
  Run("$min = -2147483647 - 1; $max = 2147483647; $huge = 1000000000.0 * 1000000000.0 * 1000000000.0;"
      "setAdjust($min, $max);"
      "native_set(0, $max, $min, 0);"
      "native_fillRect($min, $min, $max, $max);"
      "_n_setPolygon(0, $max, $max); _n_fillPolygon($max, $max, 1);"
      "_n_drawDxSprite($max, 0, 0, 1, 0, $min, 128, $huge, -$huge);"
      "_n_drawMapSprite($max, $min, $max, $max);"
      "_n_drawMapSprite($min, $max, $min, 100);");
  // All six drawing calls record: pattern, rectangle, polygon, turned pattern and both map views.
  EXPECT_EQ(list.Count(), 6u);
  list.Draw(target);
  list.HitTest({0, 0, 64, 64});
  // A probe spanning the whole int32 range.
  list.HitTest({-2147483648, -2147483648, 2147483647, 2147483647});
}

}  // namespace
}  // namespace vorda::test
