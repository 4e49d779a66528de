// The Panel natives as scripts call them: size and resizing, drawing at
// once, pixels, copies, the map view in the display list, saving and
// loading inside the page's "files" folder (and nowhere else), the limits
// on panel memory, and the map surface chosen with setMapPat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device/image_file.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "screen/panel.h"
#include "screen/pattern_list.h"
#include "screen/screen_script_fixture.h"
#include "screen/sprite_drawing_state.h"
#include "screen/sprite_list.h"
#include "screen/sprite_targets.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

namespace fs = std::filesystem;

// The arguments drawView passes are chosen so the map-view test can find each one in the recorded
// view: with setAdjust(5, 7), the position 100, 50 comes back as x 95 and y 43, and 20, 48, 3, 128
// and -90 come back as scrollY, viewWidth, zOrder, alpha and angle. setTarget and setPanel store
// into the object's target and panel fields.
constexpr const char* kPanelSource =
    "extends Object;"
    "native _n_init; native _n_free; native _n_resize; native _n_regetWidth; native _n_regetHeight;"
    "native _n_setTransparentColor; native _n_drawSprite; native _n_drawDxSprite; native _n_drawLine;"
    "native _n_fillRect; native _n_fillPolygon; native _n_drawText; native _n_getPixel; native _n_copyRect;"
    "native _n_draw; native _n_save; native _n_load; native _n_patternOf;"
    "function setTarget(t) { target = t; }"
    "function setPanel(p) { panel = p; } function getPanel() { return panel; }"
    "function drawView(p) { _n_draw(p, 100, 50, 64, 32, 10, 20, 48, 24, 3, 128, -90, 2); }";

// Sprite wraps the sprite natives as methods, so a script can place polygon points and draw chips
// and map views through a Sprite object.
constexpr const char* kSpriteSource =
    "extends Object; native _n_drawChip; native _n_drawMapSprite; native _n_setPolygon;"
    "function chip(x, y, pattern) { _n_drawChip(x, y, pattern); }"
    "function view(x, y, w, h) { _n_drawMapSprite(x, y, w, h); }"
    "function point(i, x, y) { _n_setPolygon(i, x, y); }";

class PanelNativesTest : public ScreenScriptTest {
 protected:
  // Every test starts with the two classes compiled, sprites recorded into `list`, one pattern
  // (number 0) in the pattern list, and a current page inside page_.
  void SetUp() override {
    ScreenScriptTest::SetUp();
    CompileWithNatives("Panel", kPanelSource, PanelNatives());
    CompileWithNatives("Sprite", kSpriteSource, SpriteNatives());
    Targets() = {true, &list, nullptr, {}};
    DrawingState() = {};
    // Pattern 0: a row of four distinct pixels, framed in a 10 x 3 sheet.
    sheet_.surface.SetSize(10, 3);
    // Row 1 of the 10-wide sheet starts at index 10, so columns 1 to 4 get 0x101010 to 0x404040;
    // rect {1, 1, 5, 2} then cuts exactly those four pixels as a 4 x 1 pattern.
    for (int32_t x = 0; x < 4; ++x) sheet_.surface.Pixels()[10 + 1 + x] = 0x101010u * (x + 1);
    sheet_.elements.push_back({{1, 1, 5, 2}, 0});
    // As the only sheet in the list, this one holds pattern number 0, which the tests pass to
    // drawSprite and chip.
    PatternList().Append(&sheet_);
    // Placing the page in page_ makes page_'s "files" subfolder the place where _n_save and
    // _n_load read and write.
    SetCurrentPagePath(ToKernelPath(page_.Path()) + "\\stage.cmml");
  }
  void TearDown() override {
    // The targets, drawing state, pattern list and page path outlive the fixture, so each is reset
    // here to keep one test's state out of the next.
    list.Clear();
    Targets() = {};
    DrawingState() = {};
    PatternList().Clear();
    SetCurrentPagePath("");
    ScreenScriptTest::TearDown();
  }

  // Runs statements as the body of a Panel (so the natives are its own).
  void Run(const std::string& statements) { ASSERT_EQ(Eval("extends Panel; " + statements), 0) << statements << Reports(); }

  // Yields null when the global is missing or empty; the tests use a null result to see that a
  // panel was freed or replaced.
  TPanel* PanelIn(const std::string& global) {
    TResource* slot = root->Lookup(global);
    return slot && slot->ValueRef() ? PanelOf(*slot->ValueRef()) : nullptr;
  }
  // Pixels read here do not carry the numbers scripts pass: script colour 255 reads 0xFF0000,
  // 65280 reads 0x00FF00, and 16711680 reads 0x0000FF.
  static uint32_t At(TPanel& panel, int32_t x, int32_t y) { return panel.Pixels().ReadPixel(x, y); }
  fs::path Files() const { return fs::path(page_.Path()) / "files"; }

  TSpriteList list;
  TempDir page_;

 private:
  TPatRects sheet_;
};

// 40 x 30 pixels make 1200 in use. Run asserts that the evaluation succeeds, so reading, filling
// and freeing a panel that is already freed must not be run-time errors.
TEST_F(PanelNativesTest, APanelHasItsSizeAndNamesNothingOnceFreed) {
  Run("$p = _n_init(40, 30); $w = _n_regetWidth($p); $h = _n_regetHeight($p);");
  EXPECT_EQ(Global("$w"), "40");
  EXPECT_EQ(Global("$h"), "30");
  EXPECT_EQ(Panels().Count(), 1u);
  EXPECT_EQ(Panels().PixelsInUse(), 1200);
  Run("_n_free($p); $w = _n_regetWidth($p); _n_fillRect($p, 0, 0, 10, 10, 255); _n_free($p);");
  EXPECT_EQ(Global("$w").find("40"), std::string::npos) << "the freed panel answers nothing";
  EXPECT_EQ(Panels().Count(), 0u);
  EXPECT_EQ(Panels().PixelsInUse(), 0);
  // A number is not a panel.
  Run("$w = _n_regetWidth(5);");
  EXPECT_EQ(Global("$w").find("5"), std::string::npos);
}

TEST_F(PanelNativesTest, AbsurdSizesAreRunTimeErrorsNotAllocations) {
  // Each case needs its own report: zero and negative sizes, a width of 16385, INT_MIN written as
  // an expression, and 8192 x 4096, which is in range per side but refused as a whole.
  for (const char* size : {"0, 10", "10, -1", "16385, 1", "100000, 100000", "-2147483647 - 1, 5", "8192, 4096"}) {
    reported.clear();
    EXPECT_NE(Eval(std::string("extends Panel; $p = _n_init(") + size + ");"), 0) << size;
    EXPECT_NE(Reports().find("Panel size out of range"), std::string::npos) << size << Reports();
  }
  EXPECT_EQ(Panels().Count(), 0u);
  // Each fits alone, but not all together.
  Run("$a = _n_init(4096, 4096); $b = _n_init(4096, 4096); $c = _n_init(4096, 4096); $d = _n_init(4096, 4096);");
  reported.clear();
  EXPECT_NE(Eval("extends Panel; $e = _n_init(16, 16);"), 0);
  EXPECT_NE(Reports().find("Panels take too much memory"), std::string::npos) << Reports();
  Run("_n_free($a); $e = _n_init(16, 16);");
  EXPECT_NE(PanelIn("$e"), nullptr);
  // A resize to an absurd size is refused the same way and keeps the panel.
  reported.clear();
  // The failed evaluation never assigns $e, so a non-null PanelIn shows the old panel was not
  // freed by the refused resize.
  EXPECT_NE(Eval("extends Panel; $e = _n_resize($e, 2147483647, 10);"), 0);
  EXPECT_NE(PanelIn("$e"), nullptr);
}

// Worked from the cases: asking 100 gives 128, 32 gives 64, and 31, 10 and 1 give 32. When the
// asked size fits inside the current panel (64 x 64 asking 64 x 64 or 10 x 10), the same panel
// comes back.
TEST_F(PanelNativesTest, ResizeRoundsUpToMultiplesOf32AndKeepsTheTopLeft) {
  struct Case {
    int32_t width, height, askWidth, askHeight, newWidth, newHeight;
  } cases[] = {
      {64, 64, 100, 10, 128, 32},  // both computed from the asked size
      {16, 16, 32, 1, 64, 32},     // asking 32 gives 64
      {16, 16, 31, 31, 32, 32},    // asking 31 gives 32
      {64, 64, 64, 64, 64, 64},    // large enough: the same panel
      {64, 64, 10, 10, 64, 64},
  };
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + ", " + std::to_string(c.height);
    // The panel is painted red, then a green line is drawn along row 31. That row survives only
    // where the kept height reaches 32 rows.
    Run("$old = _n_init(" + size + "); _n_fillRect($old, 0, 0, " + size + ", 255); _n_drawLine($old, 0, 31, 64, 31, 65280);" +
        "$new = _n_resize($old, " + std::to_string(c.askWidth) + ", " + std::to_string(c.askHeight) + ");");
    TPanel* resized = PanelIn("$new");
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->Pixels().Width(), c.newWidth) << c.askWidth;
    EXPECT_EQ(resized->Pixels().Height(), c.newHeight) << c.askHeight;
    const bool replaced = c.newWidth != c.width || c.newHeight != c.height;
    EXPECT_EQ(PanelIn("$old") == nullptr, replaced) << "the old panel is freed when replaced";
    EXPECT_EQ(At(*resized, 0, 0), 0xFF0000u);
    // For 64 x 64 resized to 128 x 32, the kept corner is (63, 31), on the green line. For the 16
    // x 16 cases it is (15, 15), which stays red.
    EXPECT_EQ(At(*resized, c.width - 1, std::min(c.height, c.newHeight) - 1), std::min(c.height, c.newHeight) == 32 ? 0x00FF00u : 0xFF0000u);
    if (c.newWidth > c.width) EXPECT_EQ(At(*resized, c.width, 0), 0u) << "new room is black";
    Run("_n_free($new);");
  }
  EXPECT_EQ(Panels().Count(), 0u);
}

// Centring takes half the size off each axis: 10 - 4 / 2 gives column 8, and 5 - 1 / 2 stays at
// row 5. An absent or 0 flag draws plain; 1, 2 and "yes" draw reversed.
TEST_F(PanelNativesTest, PatternsDrawCentredAndAnyTrueValueMirrors) {
  // The pattern is 4 x 1: centred at (10, 5) it covers x 8 to 11.
  const uint32_t plain[] = {0x101010, 0x202020, 0x303030, 0x404040};
  struct Case {
    const char* mirrored;
    bool reversed;
  } cases[] = {{"", false}, {", 0", false}, {", 1", true}, {", 2", true}, {", \"yes\"", true}};
  for (const Case& c : cases) {
    Run(std::string("$p = _n_init(20, 10); _n_drawSprite($p, 10, 5, 0") + c.mirrored + ");");
    TPanel* panel = PanelIn("$p");
    ASSERT_NE(panel, nullptr);
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(At(*panel, 8 + i, 5), plain[c.reversed ? 3 - i : i]) << c.mirrored << " at " << i;
    // The pixels just outside columns 8 to 11 must stay black, which shows the pattern is exactly
    // four wide.
    EXPECT_EQ(At(*panel, 7, 5), 0u);
    EXPECT_EQ(At(*panel, 12, 5), 0u);
    Run("_n_free($p);");
  }
}

TEST_F(PanelNativesTest, ShapesTextAndPixelsDrawAtOnceInKernelColours) {
  // The adjust offset moves only the polygon below. The rectangle and the line land where they are
  // given, as red at (3, 3) shows.
  Run("setAdjust(2, 1); $p = _n_init(32, 32);"
      "_n_fillRect($p, 0, 0, 4, 4, 255);"        // red, right and bottom edges left out
      "_n_drawLine($p, 0, 10, 8, 10, 16711680);"  // blue, end point left out
      "$red = _n_getPixel($p, 3, 3); $edge = _n_getPixel($p, 4, 4);"
      "$out = _n_getPixel($p, 32, 0); $neg = _n_getPixel($p, -1, 5);");
  TPanel* panel = PanelIn("$p");
  ASSERT_NE(panel, nullptr);
  // _n_getPixel answers in script colours (255, not 0xFF0000) and answers -1 for any point outside
  // the panel, on either side.
  EXPECT_EQ(Global("$red"), "255");
  EXPECT_EQ(Global("$edge"), "0");
  EXPECT_EQ(Global("$out"), "-1");
  EXPECT_EQ(Global("$neg"), "-1");
  EXPECT_EQ(At(*panel, 7, 10), 0x0000FFu);
  EXPECT_EQ(At(*panel, 8, 10), 0u);
  EXPECT_EQ(list.Count(), 0u) << "panels draw at once, not through the display list";
  // The polygon takes the adjust offset off (x, y): a square at (20 - 2, 20 - 1).
  Run("$s = new Sprite(); $s.point(0, 0, 0); $s.point(1, 6, 0); $s.point(2, 6, 6);"
      "$s.point(3, 0, 6);"
      "_n_fillPolygon($p, 20, 20, 4, 65280);");
  // The square runs from (18, 19) to about (24, 25), so (20, 21) falls inside it and column 17
  // lies just left of it.
  EXPECT_EQ(At(*panel, 20, 21), 0x00FF00u);
  EXPECT_EQ(At(*panel, 17, 21), 0u);
  Run("_n_drawText($p, 0, 14, \"W\", 16777215, 12);");
  // The glyph's shape depends on the font, so the test only counts lit pixels in the area below
  // the text's origin.
  int lit = 0;
  for (int32_t y = 14; y < 32; ++y)
    for (int32_t x = 0; x < 16; ++x) lit += At(*panel, x, y) != 0;
  EXPECT_GT(lit, 5) << "the text is drawn";
}

TEST_F(PanelNativesTest, CopyRectScalesAndSkipsTheSourceKey) {
  // $a is red on its right half and green (its key) on its left; $b is all blue. The copy doubles
  // $a's 8 x 8 into $b's 16 x 16, and 12345, which is not a panel, must not answer 1.
  Run("$a = _n_init(8, 8); $b = _n_init(16, 16); _n_fillRect($a, 0, 0, 8, 8, 255); _n_fillRect($a, 0, 0, 4, 8, 65280);"
      "_n_setTransparentColor($a, 65280); _n_fillRect($b, 0, 0, 16, 16, 16711680);"
      "$r = _n_copyRect($b, 0, 0, 16, 16, $a, 0, 0, 8, 8); $none = _n_copyRect($b, 0, 0, 4, 4, 12345, 0, 0, 4, 4);");
  TPanel* b = PanelIn("$b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Global("$r"), "1");
  EXPECT_EQ(Global("$none").find("1"), std::string::npos) << Global("$none");
  // (3, 3) in $b maps back to (1, 1) in $a, which is green, so the blue shows through. (9, 3) maps
  // to (4, 1), which is red.
  EXPECT_EQ(At(*b, 3, 3), 0x0000FFu) << "the key colour of the source is left out";
  EXPECT_EQ(At(*b, 9, 3), 0xFF0000u) << "scaled twice as wide";
  EXPECT_EQ(At(*b, 7, 15), 0x0000FFu);
  // Onto itself: from a snapshot.
  Run("_n_copyRect($b, 0, 0, 8, 8, $b, 8, 8, 16, 16);");
  EXPECT_EQ(At(*b, 0, 0), 0xFF0000u);
}

TEST_F(PanelNativesTest, DrawRecordsAMapViewOwnedByTheTargetOnEveryFrame) {
  Run("$owner = new Panel(); $viewer = new Panel(); $viewer.setTarget($owner); $p = _n_init(64, 32);"
      "setAdjust(5, 7);");
  Targets().drawFrame = false;  // recorded anyway
  Run("$viewer.drawView($p);");
  ASSERT_EQ(list.Count(), 1u);
  auto* view = dynamic_cast<TMapSprite*>(&list.At(0));
  ASSERT_NE(view, nullptr);
  // The view belongs to the viewer's target ($owner), not to the object that called drawView.
  EXPECT_EQ(view->Owner(), ObjectOf(*root->Lookup("$owner")->ValueRef()));
  EXPECT_EQ(view->x, 95);
  EXPECT_EQ(view->y, 43);
  EXPECT_EQ(view->mapWidth, 64);
  EXPECT_EQ(view->scrollY, 20);
  EXPECT_EQ(view->viewWidth, 48);
  EXPECT_EQ(view->zOrder, 3);
  EXPECT_EQ(view->alpha, 128);
  EXPECT_EQ(view->angle, -90);
  EXPECT_TRUE(view->rotated);
  // A panel freed before the list is drawn again leaves the view whole.
  Run("_n_free($p); $owner = null;");
  EXPECT_EQ(Panels().Count(), 0u);
  Surface screen(200, 100);
  list.Draw(screen);
  list.Clear();
  EXPECT_EQ(view->map, nullptr) << "the emptied list lets the pixels go";
}

TEST_F(PanelNativesTest, SavedNamesLoseSlashesAndColonsAndStayInFiles) {
  // The C++ literal becomes the script string sub/dir:name\x.bmp. Removing slashes, backslashes
  // and colons leaves subdirnamex.bmp, and an empty name is saved as "untitled".
  Run("$p = _n_init(4, 4); $a = _n_save($p, \"sub/dir:name\\\\x.bmp\", 0, 0, 4, 4); $b = _n_save($p, \"\", 0, 0, 4, 4);");
  EXPECT_EQ(Global("$a"), "1");
  EXPECT_EQ(Global("$b"), "1");
  EXPECT_TRUE(fs::is_regular_file(Files() / "subdirnamex.bmp"));
  EXPECT_TRUE(fs::is_regular_file(Files() / "untitled"));
  EXPECT_FALSE(fs::exists(Files() / "sub"));

  // Hostile names: nothing is written outside "files", and the refusals say 0.
  fs::create_directories(fs::path(page_.Path()) / "outside");
  // Two links are made inside "files" that point into "outside": one to a file that does not exist
  // yet and one to the folder. Saving through either must answer 0 and write nothing there.
  fs::create_symlink(fs::path(page_.Path()) / "outside" / "target.bmp", Files() / "link.bmp");
  fs::create_directory_symlink(fs::path(page_.Path()) / "outside", Files() / "linkdir");
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {{"..", "0"}, {".", "0"}, {"/", "0"}, {"::", "0"},
               {"link.bmp", "0"},  // a link that leads out
               {"../../escape.bmp", "1"}, {"linkdir", "0"}};
  for (const Case& c : cases) {
    Run(std::string("$r = _n_save($p, \"") + c.name + "\", 0, 0, 4, 4);");
    EXPECT_EQ(Global("$r"), c.result) << c.name;
  }
  // "../../escape.bmp" loses only its slashes, becoming a plain file named "....escape.bmp" inside
  // "files", which is why that case answers 1.
  EXPECT_TRUE(fs::is_regular_file(Files() / "....escape.bmp")) << "the dots stay, the slashes go";
  EXPECT_TRUE(fs::is_empty(fs::path(page_.Path()) / "outside"));
  // Nothing but the two folders may appear in the page folder, so no case wrote beside the page.
  for (const auto& entry : fs::directory_iterator(page_.Path()))
    EXPECT_TRUE(entry.path().filename() == "files" || entry.path().filename() == "outside") << entry.path();
  // Rectangles with no pixels write nothing.
  Run("$r = _n_save($p, \"empty.bmp\", 4, 4, 4, 8); $s = _n_save($p, \"huge.bmp\", 0, 0, 2147483647, 2147483647);");
  EXPECT_EQ(Global("$r"), "0");
  EXPECT_EQ(Global("$s"), "0");
  EXPECT_FALSE(fs::exists(Files() / "empty.bmp"));
  // Without a page there is no "files" folder.
  SetCurrentPagePath("");
  Run("$r = _n_save($p, \"x.bmp\", 0, 0, 4, 4);");
  EXPECT_EQ(Global("$r"), "0");
}

TEST_F(PanelNativesTest, ASavedRectangleLoadsBackPixelForPixel) {
  // The saved rectangle is 40 - 5 = 35 wide and 33 - 3 = 30 high. Its last three rows would be
  // panel rows 30 to 32, which lie past the bottom.
  Run("$p = _n_init(40, 30); _n_fillRect($p, 0, 0, 40, 30, 1193046);"
      "_n_drawLine($p, 0, 0, 40, 30, 255); _n_fillRect($p, 30, 2, 38, 9, 16776960); _n_drawSprite($p, 20, 20, 0, 1);"
      "$saved = _n_save($p, \"shot.bmp\", 5, 3, 40, 33);"  // runs 3 rows past the bottom
      "$q = _n_init(2, 2); $keep = $q; _n_setTransparentColor($q, 255); $q = _n_load($q, \"shot.bmp\");");
  EXPECT_EQ(Global("$saved"), "1");
  TPanel* original = PanelIn("$p");
  TPanel* loaded = PanelIn("$q");
  ASSERT_NE(original, nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(PanelIn("$keep"), nullptr) << "loading replaced the old panel";
  ASSERT_EQ(loaded->Pixels().Width(), 35);
  ASSERT_EQ(loaded->Pixels().Height(), 30);
  EXPECT_EQ(loaded->Pixels().TransparentColor(), 0u) << "a loaded panel starts with colour key 0";
  int wrong = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 35; ++x) wrong += At(*loaded, x, y) != original->Pixels().ReadPixel(x + 5, y + 3);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(At(*loaded, 0, 29), 0u) << "rows past the panel are black";

  // A PNG loads too.
  device::Image png{3, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}};
  ASSERT_TRUE(device::SaveImageFile(png, (Files() / "pic.png").string()));
  Run("$q = _n_load($q, \"pic.png\");");
  loaded = PanelIn("$q");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(At(*loaded, 2, 1), 0x010203u);
}

TEST_F(PanelNativesTest, AFailedLoadAnswersZeroAndKeepsTheOldPanel) {
  fs::create_directories(Files());
  // The first file starts with "BM" but holds no bitmap, the second is text under a .png name, and
  // a folder is named like a bitmap. Each case must fail to load.
  std::ofstream(Files() / "broken.bmp", std::ios::binary) << "BM not really a bitmap";
  std::ofstream(Files() / "text.png", std::ios::binary) << "hello";
  fs::create_directories(Files() / "folder.bmp");
  for (const char* name : {"missing.bmp", "broken.bmp", "text.png", "folder.bmp", "..", ""}) {
    // Each case refills a fresh red 8 x 8 panel, so a kept width of 8 and a red corner show the
    // failed load left it untouched.
    Run(std::string("$p = _n_init(8, 8); _n_fillRect($p, 0, 0, 8, 8, 255); $r = _n_load($p, \"") + name + "\");");
    EXPECT_EQ(Global("$r"), "0") << name;
    TPanel* kept = PanelIn("$p");
    ASSERT_NE(kept, nullptr) << name;
    EXPECT_EQ(kept->Pixels().Width(), 8);
    EXPECT_EQ(At(*kept, 7, 7), 0xFF0000u);
    Run("_n_free($p);");
  }
  EXPECT_EQ(Panels().Count(), 0u);
}

TEST_F(PanelNativesTest, SetMapPatMakesAPanelTheMapOfChipsViewsAndPset) {
  // Here setMapPat gets four arguments, which sets no map, so neither pset nor the view does
  // anything.
  Run("$map = new Panel(); $map.setPanel(_n_init(32, 16)); $s = new Sprite();"
      "pset(1, 1, 255); setMapPat($map, 0, 0, 0); $s.view(0, 0, 32, 16);");
  EXPECT_EQ(list.Count(), 0u) << "no map yet: four arguments are not enough";
  // Out-of-range pset(40, 1) and one-argument pset(1) must not disturb the map. Unlike drawSprite,
  // a chip is placed by its top-left corner, so pattern 0 fills x 10 to 13 on row 5.
  Run("setMapPat($map, 0, 0, 0, 0); pset(1, 1, 255); pset(40, 1, 255); pset(1); $s.chip(10, 5, 0);"
      "$s.view(3, 4, 20, 10);");
  TPanel* map = PanelOf(*root->Lookup("$map")->ValueRef(), true);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(At(*map, 1, 1), 0xFF0000u);
  EXPECT_EQ(At(*map, 10, 5), 0x101010u) << "the chip's top-left corner is at (10, 5)";
  EXPECT_EQ(At(*map, 13, 5), 0x404040u);
  ASSERT_EQ(list.Count(), 1u);
  auto* view = dynamic_cast<TMapSprite*>(&list.At(0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->map.get(), &map->Pixels());
  EXPECT_EQ(view->mapWidth, 32);

  // Resizing moves the map to the new panel; freeing it ends the map.
  Run("$map.setPanel(_n_resize($map.getPanel(), 40, 10)); pset(35, 2, 65280);");
  map = PanelOf(*root->Lookup("$map")->ValueRef(), true);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(At(*map, 35, 2), 0x00FF00u);
  EXPECT_EQ(At(*map, 1, 1), 0xFF0000u);
  // Once the panel behind the map is freed, the target's map no longer resolves, so pset, chip and
  // view all draw nothing.
  Run("$raw = $map.getPanel(); _n_free($raw);");
  EXPECT_TRUE(Targets().map.expired() || Targets().map.lock() == nullptr);
  list.Clear();
  Run("pset(1, 1, 255); $s.chip(0, 0, 0); $s.view(0, 0, 32, 16);");
  EXPECT_EQ(list.Count(), 0u);

  // A native value works as well as the object; anything else leaves no map.
  Run("$q = _n_init(8, 8); setMapPat($q, 0, 0, 0, 0); pset(2, 2, 16777215);");
  EXPECT_EQ(At(*PanelIn("$q"), 2, 2), 0xFFFFFFu);
  // A plain number is neither a Panel object nor a panel value, so setMapPat(7, ...) leaves no map
  // and (3, 3) on $q stays black.
  Run("setMapPat(7, 0, 0, 0, 0); pset(3, 3, 16777215);");
  EXPECT_EQ(At(*PanelIn("$q"), 3, 3), 0u);
}

}  // namespace
}  // namespace vorda::test
