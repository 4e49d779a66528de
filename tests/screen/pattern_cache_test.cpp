// Cutting sprite sheets into patterns, the cache of cut sheets, and pattern
// numbers across the sheets of the pattern list.
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/resource_factory.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_list.h"
#include "screen/sheet_files.h"

namespace vorda::test {
namespace {

// Compares all four edges, so cut rectangles can be matched against expected ones.
bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Each case paints a width x height sheet with frame outlines and stray pixels. It then gives the
// cut it expects: whether the sheet counts as framed, its patterns, the lines logged and the
// failure point.
struct CutCase {
  const char* what;
  int32_t width, height;
  std::vector<Rect> frames;  // outlines, corners inclusive
  std::vector<PaintedPixel> extra;
  bool framed;
  std::vector<TPatElem> patterns;
  std::vector<std::string> lines;
  Point failure;
};

const std::vector<CutCase>& CutCases() {
  // The first case shows how an outline maps to a pattern: the outline (0, 0)-(17, 17) yields (1,
  // 1, 17, 17), the 16 x 16 inside, with right and bottom exclusive and the frame colour as key.
  // When the cut fails, the sheet becomes one kSheetWhite pattern from (1, 1) to its full size.
  static const std::vector<CutCase> cases = {
      {"a 16 x 16 frame at the top-left corner", 24, 24, {{0, 0, 17, 17}}, {}, true,
       {{{1, 1, 17, 17}, kFrameRed}}, {}, {}},
      {"frames found row by row, each inside skipped once found", 40, 30,
       {{0, 0, 9, 9}, {12, 0, 19, 5}, {2, 12, 7, 25}}, {}, true,
       {{{1, 1, 9, 9}, kFrameRed}, {{13, 1, 19, 5}, kFrameRed}, {{3, 13, 7, 25}, kFrameRed}}, {}, {}},
      {"specks within 32 of the background are background", 20, 12, {{1, 1, 8, 8}},
       {{{9, 4}, 0xF0FFEE}, {{15, 10}, 0xF4F4FF}}, true, {{{2, 2, 8, 8}, kFrameRed}}, {}, {}},
      {"a frame with nothing inside", 20, 12, {{2, 2, 3, 8}}, {}, false, {{{1, 1, 20, 12}, kSheetWhite}},
       {"(2,2)-(0,5)", "fail to q"}, {}},
      {"a frame reaching the last column", 20, 10, {{10, 1, 18, 6}}, {}, false, {{{1, 1, 20, 10}, kSheetWhite}},
       {"fail to q"}, {19, 1}},
      {"something touching a frame's right border", 20, 12, {{1, 1, 8, 8}}, {{{9, 4}, 0xF0FFED}}, false,
       {{{1, 1, 20, 12}, kSheetWhite}}, {"fail to q"}, {8, 4}},
  };
  return cases;
}

class PatternCacheTest : public ::testing::Test {
 protected:
  TempDir folder;
};

TEST_F(PatternCacheTest, CutsSheetsByTheirFrames) {
  int n = 0;
  for (const CutCase& c : CutCases()) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // Each case gets its own file name, so the cache never returns a sheet cut for an earlier
    // case.
    std::string file = SaveSheet(folder, "sheet" + std::to_string(n++) + ".bmp", PaintSheet(c.width, c.height, c.frames, c.extra));
    TPatRects* sheet = PatCache().MakeAllSpPats(file);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->framed, c.framed);
    ASSERT_EQ(sheet->elements.size(), c.patterns.size());
    for (size_t i = 0; i < c.patterns.size(); ++i) {
      EXPECT_TRUE(sheet->elements[i].rect == c.patterns[i].rect)
          << i << ": " << Show(sheet->elements[i].rect) << " expected " << Show(c.patterns[i].rect);
      EXPECT_EQ(sheet->elements[i].transparentColor, c.patterns[i].transparentColor) << i;
    }
    EXPECT_EQ(log.lines, c.lines);
    EXPECT_EQ(sheet->failure.x, c.failure.x);
    EXPECT_EQ(sheet->failure.y, c.failure.y);
  }
}

TEST_F(PatternCacheTest, AnUnchangedFileIsCutOnce) {
  LogCapture log;
  // A sheet that does not follow the convention says so each time it is cut.
  std::string file = SaveSheet(folder, "odd.bmp", PaintSheet(20, 10, {{10, 1, 18, 6}}));
  // The second call returns the same pointer, and "fail to q" is logged only once, so the file was
  // cut a single time.
  TPatRects* first = PatCache().MakeAllSpPats(file);
  TPatRects* second = PatCache().MakeAllSpPats(file);
  EXPECT_EQ(first, second);
  EXPECT_EQ(log.lines, std::vector<std::string>{"fail to q"});
  TPatCache::CachedSheet cached = PatCache().getWithoutReload(file);
  EXPECT_EQ(cached.sheet, first);
  EXPECT_TRUE(cached.upToDate);
}

TEST_F(PatternCacheTest, ATouchedFileIsCutAgainInPlace) {
  std::string file = SaveSheet(folder, "hero.bmp", PaintSheet(30, 12, {{0, 0, 6, 6}}));
  TPatRects* sheet = PatCache().MakeAllSpPats(file);
  ASSERT_EQ(sheet->Count(), 1);

  // After rewriting the file, its write time is set five seconds later than the old one, so the
  // cache sees a changed file.
  auto time = std::filesystem::last_write_time(ToNativePath(file));
  SaveSheet(folder, "hero.bmp", PaintSheet(30, 12, {{0, 0, 6, 6}, {9, 0, 15, 8}}));
  std::filesystem::last_write_time(ToNativePath(file), time + std::chrono::seconds(5));
  TPatCache::CachedSheet stale = PatCache().getWithoutReload(file);
  EXPECT_EQ(stale.sheet, sheet);
  EXPECT_FALSE(stale.upToDate);
  EXPECT_EQ(stale.sheet->Count(), 1) << "looking does not load";

  // Whoever lists the sheet sees the new patterns.
  EXPECT_EQ(PatCache().MakeAllSpPats(file), sheet);
  EXPECT_EQ(sheet->Count(), 2);
  EXPECT_TRUE(PatCache().getWithoutReload(file).upToDate);
}

TEST_F(PatternCacheTest, AFileThatCannotBeLoadedRaisesAndIsNotCached) {
  std::string damaged = ToKernelPath(folder.Write("damaged.bmp", "BM not really"));
  std::string missing = ToKernelPath(folder.Path() + "/missing.bmp");
  for (const std::string& file : {damaged, missing}) {
    // Both a damaged file and a missing one throw EInOutError, and neither leaves a cache entry.
    EXPECT_THROW(PatCache().MakeAllSpPats(file), EInOutError) << file;
    EXPECT_EQ(PatCache().getWithoutReload(file).sheet, nullptr) << file;
  }
}

// Sheets with 2, 0 and 3 patterns.
class PatternListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t count : {2, 0, 3}) {
      auto& sheet = sheets_.emplace_back(std::make_unique<TPatRects>());
      // Pattern i of a sheet with count patterns spans x from i to i + 10 + count. For number 3
      // (sheet 2, index 1) that is 1 to 14: 13 wide and 20 high.
      for (int32_t i = 0; i < count; ++i) sheet->elements.push_back({{i, 0, i + 10 + count, 20}, 0});
      list.Append(sheet.get());
    }
  }
  TPatternList list;

 private:
  std::vector<std::unique_ptr<TPatRects>> sheets_;
};

TEST_F(PatternListTest, NumbersRunThroughTheSheets) {
  struct {
    int32_t n, sheet, index;
  } cases[] = {{-1, -1, -1}, {0, 0, 0}, {1, 0, 1}, {2, 2, 0}, {4, 2, 2}, {5, -1, -1}};
  for (const auto& c : cases) {
    PatternLocation at = list.Locate(c.n);
    EXPECT_EQ(at.sheet, c.sheet) << c.n;
    EXPECT_EQ(at.index, c.index) << c.n;
  }
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Size(3).x, 13);
  EXPECT_EQ(list.Size(3).y, 20);
  EXPECT_EQ(list.Size(5).x, 0);
  EXPECT_EQ(list.Size(-1).y, 0);
}

TEST_F(PatternListTest, TruncatingRemovesTheSheetHoldingTheNumberAndAllAfter) {
  // Truncating at 3 removes sheet 2 and keeps the empty sheet 1, leaving two sheets and two
  // patterns. Truncating at 1 removes sheet 0 and everything after it.
  list.Truncate(5);  // names no pattern
  EXPECT_EQ(list.SheetCount(), 3u);
  list.Truncate(3);
  EXPECT_EQ(list.SheetCount(), 2u);
  EXPECT_EQ(list.Count(), 2);
  list.Truncate(1);
  EXPECT_EQ(list.SheetCount(), 0u);
}

TEST(PatternListBeyondTwoHundredSheets, LocatingThereShowsTheSheetIndex) {
  LogCapture log;
  std::vector<TPatRects> sheets(202);
  TPatternList list;
  for (TPatRects& sheet : sheets) {
    sheet.elements.push_back({{1, 1, 2, 2}, 0});
    list.Append(&sheet);
  }
  EXPECT_EQ(list.Locate(200).sheet, 200);
  EXPECT_TRUE(log.boxes.empty());
  EXPECT_EQ(list.Locate(201).sheet, 201);
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0], "201??");
}

}  // namespace
}  // namespace vorda::test
