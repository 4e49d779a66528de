// Sprite sheets as resources: "cpattern" tags give their globals the first
// pattern numbers, share cut sheets, stand in the kernel's picture for a
// missing or unreadable file, write themselves back, and a page's sheets follow the
// kernel's.
#include <gtest/gtest.h>

#include "compiler/script_fixture.h"
#include "platform/file_system.h"
#include "resources/paths.h"
#include "runtime/runtime_error.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_list.h"
#include "screen/pattern_resource.h"
#include "screen/sheet_files.h"
#include "tools/report/source_position.h"

namespace vorda::test {
namespace {

class PatternResourceTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    RegisterPatternTag();
    SetBaseDirectory(ToKernelPath(folder.Path()));
    SetProgramFolder(ToKernelPath(VORDA_SOURCE_DIR));
    // Sheets of one, two and three patterns.
    one = SaveSheet(folder, "one.bmp", PaintSheet(12, 12, {{1, 1, 5, 5}}));
    two = SaveSheet(folder, "two.bmp", PaintSheet(24, 12, {{1, 1, 5, 5}, {8, 1, 14, 9}}));
    three = SaveSheet(folder, "three.bmp", PaintSheet(36, 12, {{1, 1, 5, 5}, {8, 1, 14, 9}, {17, 1, 20, 4}}));
  }

  // A list of "cpattern" tags (name, file) added under `parent` as `listName`.
  TResourceList* AddSheets(const std::string& parent, const std::string& listName,
                           const std::vector<std::pair<std::string, std::string>>& sheets) {
    std::string text = "<resourcelist name=\"" + listName + "\">";
    for (const auto& [name, file] : sheets) text += "<cpattern name=\"" + name + "\" src=\"" + file + "\"/>";
    auto* list = static_cast<TResourceList*>(ParseTagText(text + "</resourcelist>"));
    (parent.empty() ? static_cast<TResource*>(root.get()) : FindList(parent))->Add(list);
    return list;
  }

  TempDir folder;
  std::string one, two, three;

 private:
};

TEST_F(PatternResourceTest, EachGlobalGetsItsSheetsFirstNumber) {
  TResourceList* sheets = AddSheets("usr", "patterns", {{"$a", "two.bmp"}, {"$b", "one.bmp"}, {"$c", "three.bmp"}});
  EXPECT_TRUE(sheets->Initialize());
  EXPECT_EQ(Global("$a"), "0");
  EXPECT_EQ(Global("$b"), "2");
  EXPECT_EQ(Global("$c"), "3");
  EXPECT_EQ(PatternList().Count(), 6);
}

TEST_F(PatternResourceTest, TwoResourcesOfOneFileShareItsSheet) {
  TResourceList* sheets = AddSheets("usr", "patterns", {{"$a", "two.bmp"}, {"$b", "TWO.BMP"}});
  sheets->Initialize();
  ASSERT_EQ(PatternList().SheetCount(), 2u);
  EXPECT_EQ(PatternList().Sheet(0), PatternList().Sheet(1));
  EXPECT_EQ(Global("$b"), "2");
}

// The report names the sheet as the page writes it; it goes to standard
// error (no message box) once per file, however often the page loads.
TEST_F(PatternResourceTest, AMissingOrUnreadableFileIsReportedOnceAndTheKernelsPictureTakesItsPlace) {
  folder.Write("damaged.bmp", "BM not really");
  std::string whole = platform::ReadWholeFile(folder.Path() + "/one.bmp").value_or("");
  ASSERT_GT(whole.size(), 60u);
  folder.Write("cut.bmp", whole.substr(0, whole.size() / 2));
  struct Case {
    const char* file;
    const char* problem;  // what the report says after the name
  } cases[] = {
      {"gone.png", " is not found"},
      {"damaged.bmp", ": "},
      {"cut.bmp", ": "},
  };
  int listNumber = 0;
  for (const Case& c : cases) {
    PatternList().Clear();
    reported.clear();
    TResourceList* sheets =
        AddSheets("usr", "patterns" + std::to_string(++listNumber), {{"$bad", c.file}, {"$next", "one.bmp"}});
    sheets->Initialize();
    ASSERT_EQ(reported.size(), 1u) << c.file << "\n" << Reports();
    EXPECT_EQ(reported[0].rfind(std::string("Sprite sheet \"") + c.file + "\"" + c.problem, 0), 0u) << reported[0];
    EXPECT_NE(reported[0].find("; the 404 picture stands in."), std::string::npos) << reported[0];
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(PatternList().SheetCount(), 2u) << c.file;
    TPatRects* picture = PatternList().Sheet(0);
    EXPECT_EQ(picture, PatCache().getWithoutReload(MissingSheetPath()).sheet) << c.file;
    // The kernel's picture follows the frame convention: one pattern.
    ASSERT_EQ(picture->Count(), 1);
    EXPECT_TRUE(picture->framed);
    EXPECT_EQ(Global("$next"), "1") << c.file;
    // The page loaded again says nothing more.
    PatternList().Clear();
    sheets->Initialize();
    EXPECT_EQ(reported.size(), 1u) << c.file;
  }
}

TEST_F(PatternResourceTest, ANameThatIsNoGlobalFailsTheInitialisation) {
  TResourceList* sheets = AddSheets("usr", "patterns", {{"pat", "one.bmp"}});
  EXPECT_THROW(sheets->Initialize(), ERuntimeError);
  EXPECT_EQ(PatternList().SheetCount(), 0u);
}

TEST_F(PatternResourceTest, WritesAnEmptyTagWithTheFileRelativeToTheBase) {
  TResourceList* sheets = AddSheets("usr", "patterns", {{"$a", "one.bmp"}});
  std::vector<std::string> lines;
  sheets->WriteTags(lines, "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " <cpattern name=\"$a\" src=\"one.bmp\"/>");
}

TEST_F(PatternResourceTest, PagesCutTheListBackToTheKernelsSheets) {
  AddSheets("", "patterns", {{"$k", "two.bmp"}});
  AddSheets("usr", "patterns", {{"$p", "three.bmp"}, {"$q", "one.bmp"}});
  // Start-up initialises the whole tree, in as many passes as the classes
  // need: the kernel's sheets may be appended more than once.
  FindList("patterns")->Initialize();
  FindList("patterns")->Initialize();
  MakeKernelPatternsReady();
  EXPECT_EQ(PatternList().SheetCount(), 1u);

  for (int load = 0; load < 2; ++load) {
    EXPECT_EQ(LoadPagePatterns(), 1);
    EXPECT_EQ(PatternList().SheetCount(), 3u) << load;
    EXPECT_EQ(Global("$p"), "2");
    EXPECT_EQ(Global("$q"), "5");
  }
  ReloadAllPatterns();
  EXPECT_EQ(PatternList().SheetCount(), 3u);
  EXPECT_EQ(Global("$k"), "0");
  EXPECT_EQ(Global("$q"), "5");
}

TEST_F(PatternResourceTest, APageWithoutPatternsKeepsTheKernelsOnly) {
  AddSheets("", "patterns", {{"$k", "two.bmp"}});
  MakeKernelPatternsReady();
  AddSheets("usr", "more", {{"$p", "one.bmp"}})->Initialize();
  EXPECT_EQ(LoadPagePatterns(), 0);
  EXPECT_EQ(PatternList().SheetCount(), 1u);
}

// Names given by a sheet's "names" attribute, in the order of its patterns.
TResourceList* AddNamedSheets(TResource* parent, const std::string& tags) {
  auto* list = static_cast<TResourceList*>(ParseTagText("<resourcelist name=\"patterns\">" + tags + "</resourcelist>"));
  parent->Add(list);
  return list;
}

TEST_F(PatternResourceTest, NamesAnswerTheirPatternsNumbersTheFirstSheetKeepingAName) {
  TResourceList* sheets = AddNamedSheets(FindList("usr"),
      "<cpattern name=\"$a\" src=\"one.bmp\" names=\"dot\"/>"
      "<cpattern name=\"$b\" src=\"three.bmp\" names=\"  ship\tdot  rock \"/>"
      "<cpattern name=\"$c\" src=\"two.bmp\" names=\"rock shot spare\"/>"
      "<cpattern name=\"$d\" src=\"one.bmp\"/>");
  ASSERT_TRUE(sheets->Initialize());
  const struct {
    const char* name;
    int32_t number;
  } cases[] = {{"dot", 0}, {"ship", 1}, {"rock", 3}, {"shot", 5}, {"spare", -1}, {"Ship", -1}, {"", -1}, {"sh", -1}};
  for (const auto& c : cases) EXPECT_EQ(PatternList().NumberOfName(c.name), c.number) << c.name;

  // Cutting the list back forgets the names of the sheets cut off.
  PatternList().KeepSheets(2);
  EXPECT_EQ(PatternList().NumberOfName("ship"), 1);
  EXPECT_EQ(PatternList().NumberOfName("shot"), -1);
  PatternList().Clear();
  EXPECT_EQ(PatternList().NumberOfName("dot"), -1);
}

TEST_F(PatternResourceTest, WritesItsNamesBackWhenItHasThem) {
  TResourceList* sheets = AddNamedSheets(FindList("usr"),
      "<cpattern name=\"$a\" src=\"two.bmp\" names=\"ship rock\"/><cpattern name=\"$b\" src=\"one.bmp\"/>");
  std::vector<std::string> lines;
  sheets->WriteTags(lines, "");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], " <cpattern name=\"$a\" src=\"two.bmp\" names=\"ship rock\"/>");
  EXPECT_EQ(lines[2], " <cpattern name=\"$b\" src=\"one.bmp\"/>");
}

}  // namespace
}  // namespace vorda::test
