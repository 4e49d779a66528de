// The project manager: opening a project (and making one for a folder of
// pages), its pages list, its parameters and the switches they are, the
// page switch a script asks for, and damaged project files.
#include "resources/project_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/page_fixture.h"
#include "platform/file_system.h"
#include "resources/custom_resource.h"

namespace vorda::test {
namespace {

// The exact bytes, CRLF ends included, of a project file made for a folder; the first test
// compares the written file to it byte for byte.
constexpr const char* kNewProject =
    "<resourcelist name=\"project\">\r\n <resourcelist name=\"pages\">\r\n </resourcelist>\r\n</resourcelist>\r\n";

// What the project manager asks of the kernel, in order.
class RecordingHost : public ProjectHost {
 public:
  // The host only holds a reference; in the fixture, calls is declared before host, so the vector
  // outlives it.
  explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
  void ResetAll() override { calls_.push_back("resetAll"); }
  void ClearPageReady() override { calls_.push_back("clearPageReady"); }
  void SetSleepTime(int32_t ms) override { calls_.push_back("sleep " + std::to_string(ms)); }
  void SetPauseOnDeactivate(bool on) override { calls_.push_back(Switch("pauseOnDeactivate", on)); }
  void SetPauseDisabled(bool on) override { calls_.push_back(Switch("pauseDisabled", on)); }
  void SetKeysOffWhileInactive(bool on) override { calls_.push_back(Switch("keysOff", on)); }

 private:
  static std::string Switch(const char* name, bool on) { return std::string(name) + (on ? " on" : " off"); }
  std::vector<std::string>& calls_;
};

class ProjectManagerTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // TPrjManager is a single instance shared by all tests, so the host and listener are set again
    // for each one; PageTest closes the project in TearDown.
    projects().SetHost(&host);
    projects().SetFilesListener([this](const std::vector<std::string>& files) { debuggerFiles = files; });
  }

  static TPrjManager& projects() { return TPrjManager::Instance(); }

  // A project file holding these parameters.
  std::string ProjectWith(const std::string& relative, const std::string& params) {
    // The params text is inserted verbatim into a "params" list after the empty pages list, so
    // each caller supplies its own indentation and CRLF.
    return Write(relative, "<resourcelist name=\"project\">\r\n <resourcelist name=\"pages\">\r\n </resourcelist>\r\n"
                           " <resourcelist name=\"params\">\r\n" + params + " </resourcelist>\r\n</resourcelist>\r\n");
  }

  std::vector<std::string> calls;
  RecordingHost host{calls};
  std::vector<std::string> debuggerFiles;
};

TEST_F(ProjectManagerTest, AFolderWithoutProjectFileGetsOneListingItsPages) {
  std::string title = Write("game/title.cmml", "<resourcelist name=\"usr\"/>");
  Write("game/stage.cmml", "<resourcelist name=\"usr\"/>");
  // stage.cmml and STAGE.cmml differ only in case, so the second entry gets the suffix "_1";
  // notes.txt is left out because it is not a .cmml file.
  Write("game/STAGE.cmml", "<resourcelist name=\"usr\"/>");
  Write("game/notes.txt", "not a page");

  EXPECT_TRUE(projects().OpenProjectOfPage(title));
  // The new project file is default.vordaprj in the page's own folder.
  std::string projectFile = ToKernelPath(folder.Path()) + "\\game\\default.vordaprj";
  EXPECT_EQ(ReadFile(projectFile), kNewProject);
  EXPECT_EQ(projects().ProjectFilePath(), projectFile);
  // Opening starts with clearPageReady and resets everything exactly once.
  EXPECT_EQ(calls.front(), "clearPageReady");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "resetAll"), 1);
  // The listener gets a marker entry followed by the project file.
  EXPECT_EQ(debuggerFiles, (std::vector<std::string>{"$$$project files", projectFile}));

  // Each page file is a "page" entry named after it, made unique.
  TResourceList* pages = projects().PagesList();
  ASSERT_EQ(pages, FindList("project.pages"));
  std::set<std::string> names;
  std::set<std::string> files;
  for (int32_t i = 0; i < pages->ChildCount(); ++i) {
    auto* page = dynamic_cast<TCustomResource*>(pages->ChildAt(i));
    ASSERT_TRUE(page && page->HasObject());
    // Entry names are compared in lowercase, so only their letters are fixed and not their case.
    names.insert(platform::LowerAscii(page->name));
    files.insert(page->sourcePath);
  }
  EXPECT_EQ(names, (std::set<std::string>{"$page_title", "$page_stage", "$page_stage_1"}));
  std::string game = ToKernelPath(folder.Path()) + "\\game\\";
  EXPECT_EQ(files, (std::set<std::string>{game + "title.cmml", game + "stage.cmml", game + "STAGE.cmml"}));
  EXPECT_EQ(projects().CurrentPageName(), "$page_title");

  // The current page is the entry of the loaded page's file, named in any case.
  SetCurrentPagePath(game + "TITLE.CMML");
  projects().NoteCurrentPage();
  EXPECT_EQ(projects().CurrentPageName(), "$page_title");
  SetCurrentPagePath(game + "elsewhere.cmml");
  projects().NoteCurrentPage();
  EXPECT_EQ(projects().CurrentPageName(), "");
  // A page in the project's folder belongs to it; one in another folder does not.
  EXPECT_FALSE(projects().IsOtherProject(game + "stage.cmml"));
  EXPECT_TRUE(projects().IsOtherProject(ToKernelPath(folder.Path()) + "\\other\\x.cmml"));
}

TEST_F(ProjectManagerTest, AProjectFileOfAnotherNameStaysOpenForPagesElsewhere) {
  std::string custom = ProjectWith("main/custom.vordaprj", "");
  ASSERT_TRUE(projects().OpenProject(custom));
  std::string page = Write("other/page.cmml", "<resourcelist name=\"usr\"/>");
  // With a project open that is not named default.vordaprj, a page elsewhere answers false, the
  // open project stays, and no project file is made in the page's folder.
  EXPECT_FALSE(projects().OpenProjectOfPage(page));
  EXPECT_EQ(projects().ProjectFilePath(), custom);
  EXPECT_FALSE(platform::FindPathIgnoringCase(folder.Path() + "/other/default.vordaprj"));
}

TEST_F(ProjectManagerTest, OpeningSetsDefaultsAndTheSwitchesItsParametersName) {
  struct Case {
    const char* params;
    const char* commentID;  // nullptr: the tick count, in decimal
    const char* stopOnPageLoad;
    std::vector<std::string> switches;  // the hook calls, in order
  };
  // Opening always sends the three default switches first, then one call per switch parameter in
  // file order, with names matched ignoring case. Only the exact value "1" turns a switch on, so
  // disable_pause "1 " gives pauseDisabled off. savedVersion is answered as "1270" even when the
  // file holds "1000".
  const Case cases[] = {
      {"", nullptr, "1", {"keysOff on", "pauseOnDeactivate off", "pauseDisabled off"}},
      {"  <param name=\"commentID\" value=\"42\"/>\r\n  <param name=\"sound_stopOnPageLoad\" value=\"0\"/>\r\n"
       "  <param name=\"savedVersion\" value=\"1000\"/>\r\n  <param name=\"DEACTIVATION_PAUSE\" value=\"1\"/>\r\n"
       "  <param name=\"deactivation_disablekey\" value=\"0\"/>\r\n  <param name=\"disable_pause\" value=\"1 \"/>\r\n",
       "42",
       "0",
       {"keysOff on", "pauseOnDeactivate off", "pauseDisabled off", "pauseOnDeactivate on", "keysOff off",
        "pauseDisabled off"}},
  };
  for (const Case& c : cases) {
    // The shared manager still has the previous case's project open, so it is closed before each
    // case.
    projects().CloseProject();
    calls.clear();
    ASSERT_TRUE(projects().OpenProject(ProjectWith("p/default.vordaprj", c.params)));
    EXPECT_EQ(projects().GetParam("savedVersion"), "1270");
    std::string comment = projects().GetParam("commentID");
    if (c.commentID) {
      EXPECT_EQ(comment, c.commentID);
    } else {
      EXPECT_TRUE(!comment.empty() && comment.find_first_not_of("0123456789") == std::string::npos) << comment;
    }
    EXPECT_EQ(projects().GetParam("sound_stopOnPageLoad"), c.stopOnPageLoad);
    EXPECT_EQ(calls, c.switches) << c.params;
  }
}

TEST_F(ProjectManagerTest, SetParamStoresTheWholeValueAndAppliesSwitches) {
  std::string file = ProjectWith("p/default.vordaprj", "");
  ASSERT_TRUE(projects().OpenProject(file));
  struct Case {
    const char* name;
    const char* value;
    const char* stored;  // what GetParam answers afterwards
    std::vector<std::string> switches;
  };
  // sleep_time goes to the host as a number, with "soon" becoming 0, and is not stored, so
  // GetParam answers "". Other values are stored whole, but only "1" turns a switch on, so "yes"
  // stores "yes" and sends off.
  const Case cases[] = {
      {"sleep_time", "20", "", {"sleep 20"}},
      {"Sleep_Time", "soon", "", {"sleep 0"}},
      {"title", "say \"hi\" <now> 100%", "say \"hi\" <now> 100%", {}},
      {"deactivation_pause", "1", "1", {"pauseOnDeactivate on"}},
      {"Deactivation_Pause", "yes", "yes", {"pauseOnDeactivate off"}},
      {"disable_pause", "1", "1", {"pauseDisabled on"}},
      {"deactivation_disablekey", "0", "0", {"keysOff off"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    projects().SetParam(c.name, c.value);
    EXPECT_EQ(projects().GetParam(c.name), c.stored) << c.name;
    EXPECT_EQ(calls, c.switches) << c.name;
  }
  // Saved and opened again, a value keeps its quotes and brackets.
  ASSERT_TRUE(SaveResource("project"));
  projects().CloseProject();
  ASSERT_TRUE(projects().OpenProject(file));
  EXPECT_EQ(projects().GetParam("title"), "say \"hi\" <now> 100%");
  EXPECT_EQ(projects().GetParam("sleep_time"), "");
}

TEST_F(ProjectManagerTest, ScriptsReadAndSetParametersAndTheCurrentPage) {
  Compile("classes.lang.ProjectManager",
          "extends Object; native _n_onSet; native _n_onGet; native _n_currentPageName;"
          " function set(n, v) { _n_onSet(n, v); } function setOne(n) { _n_onSet(n); }"
          " function get(n) { return _n_onGet(n); } function page() { return _n_currentPageName(); }");
  Bind(FindClass("classes.lang.ProjectManager"), ProjectManagerNatives());
  std::string title = Write("game/title.cmml", "<resourcelist name=\"usr\"/>");
  ASSERT_TRUE(projects().OpenProjectOfPage(title));
  // Eval answers 0 on success; set with one argument through setOne leaves GetParam("x") answering
  // "", and the page name read is the entry's name, not its file.
  ASSERT_EQ(Eval("extends Object; $pm = new ProjectManager(); $pm.set(\"author\", \"Ann\");"
                 " $author = $pm.get(\"author\"); $page = $pm.page(); $pm.setOne(\"x\");"),
            0)
      << Reports();
  EXPECT_EQ(Global("$author"), "Ann");
  EXPECT_EQ(Global("$page"), "$page_title");
  EXPECT_EQ(projects().GetParam("x"), "");
}

// A missing project file changes nothing, silently; a damaged one is
// reported with its name and reason; either way the open project stays.
TEST_F(ProjectManagerTest, DamagedProjectFilesAreReportedAndLeaveTheOpenProject) {
  std::string good = ProjectWith("good/default.vordaprj", "  <param name=\"title\" value=\"Good\"/>\r\n");
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    const char* reason;
  };
  // A missing file is not reported; every other case must give exactly one report, the native path
  // followed by its reason. The explicit length of 24 keeps the bytes after the embedded zero byte
  // in the garbage file.
  const Case cases[] = {
      {"missing", std::nullopt, nullptr},  // as if never asked: not reported
      {"empty", "", " holds no tags."},
      {"garbage", std::string("\x7f" "ELF\x01\x02\x03 <<\xff\xfe \"\x00 rest <x>", 24), " ends before its tags are closed."},
      {"truncated", "<resourcelist name=\"project\">\r\n <resourcelist name=\"pages\">\r\n  <page name=\"$pa",
       " ends before its tags are closed."},
      {"not a list", "<param name=\"title\" value=\"Bad\"/>\r\n", " is not a resource list."},
  };
  // Every case is run once with a good project open and once with none, to show that a failed open
  // leaves either state as it was.
  for (bool openBefore : {true, false}) {
    for (const Case& c : cases) {
      projects().CloseProject();
      if (openBefore) {
        ASSERT_TRUE(projects().OpenProject(good));
      }
      // The path is built before anything is written, so the missing case names a file that never
      // exists.
      std::string bad = ToKernelPath(folder.Path()) + "\\bad\\" + c.name + ".vordaprj";
      if (c.content) Write(std::string("bad/") + c.name + ".vordaprj", *c.content);
      reported.clear();
      EXPECT_FALSE(projects().OpenProject(bad)) << c.name;
      if (c.reason) {
        ASSERT_EQ(reported.size(), 1u) << c.name << Reports();
        EXPECT_EQ(reported[0], ToNativePath(bad) + c.reason) << c.name;
      } else {
        EXPECT_TRUE(reported.empty()) << c.name << Reports();
      }
      EXPECT_EQ(projects().IsOpen(), openBefore) << c.name;
      EXPECT_EQ(projects().GetParam("title"), openBefore ? "Good" : "") << c.name;
    }
  }

  // A page whose folder holds a damaged project file: reported, no crash.
  Write("broken/default.vordaprj", "<resourcelist name=\"project\"><resourcelist name=\"pages\">");
  std::string page = Write("broken/page.cmml", "<resourcelist name=\"usr\"/>");
  projects().CloseProject();
  reported.clear();
  // The page's own open answers true even though its damaged project file does not open; one
  // report is made and no project is left open.
  EXPECT_TRUE(projects().OpenProjectOfPage(page));
  EXPECT_FALSE(projects().IsOpen());
  EXPECT_EQ(reported.size(), 1u) << Reports();
}

}  // namespace
}  // namespace vorda::test
