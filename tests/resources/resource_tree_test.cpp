// The resource tree: lookup by dotted names, globals made on first mention,
// initialisation passes, writing and reading back, files and links.
#include "resources/resource_tree.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "resources/global_value.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "runtime/classes/alias.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/runtime_error.h"
#include "runtime/runtime_fixture.h"
#include "support/temp_dir.h"
#include "tools/report/source_position.h"

namespace vorda {
namespace {

// While it lives, files cannot grow past `bytes` (0: no limit is set): a
// write past it fails as a full disk would, whoever runs the test.
class FileSizeLimit {
 public:
  // A zero limit leaves the object inactive, and then nothing is saved or restored. Otherwise,
  // SIGXFSZ is ignored so that an oversized write fails rather than ending the process. Only the
  // soft limit is lowered, and the hard one is kept.
  explicit FileSizeLimit(rlim_t bytes) : active_(bytes > 0) {
    if (!active_) return;
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back the saved limit and the earlier SIGXFSZ handler.
  ~FileSizeLimit() {
    if (!active_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  bool active_;
  // The limits in force before construction, restored by the destructor.
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// Each test gets a kernel tree holding usrglobal and usr, with usr holding classes and pages. The
// pages list holds page, page_2 and mypage_7, and the tree is installed as the root resource.
class ResourceTreeTest : public test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    InstallResourceServices();
    // Tests move the base directory, so it is kept here and restored in TearDown.
    savedBase = BaseDirectory();
    root.reset(static_cast<TResourceList*>(ParseTagText(
        "<resourcelist name=\"kernel\">"
        " <resourcelist name=\"usrglobal\"></resourcelist>"
        " <resourcelist name=\"usr\">"
        "  <resourcelist name=\"classes\"></resourcelist>"
        "  <resourcelist name=\"pages\">"
        "   <param name=\"page\" value=\"1\"/><param name=\"page_2\" value=\"\"/><param name=\"mypage_7\" value=\"\"/>"
        "  </resourcelist>"
        " </resourcelist>"
        "</resourcelist>")));
    ASSERT_TRUE(root);
    SetRootResource(root.get());
  }
  void TearDown() override {
    // The root resource is unset before the tree is freed, so it never names freed memory. The
    // class compiler is reset so that one test's stub does not reach the next.
    SetRootResource(nullptr);
    root.reset();
    SetClassCompiler(nullptr);
    SetBaseDirectory(savedBase);
    RuntimeTest::TearDown();
  }
  std::unique_ptr<TResourceList> root;
  std::string savedBase;
};

// "" answers the list itself, a trailing dot is ignored and case is ignored. FullName leaves out
// the root's own name. FindList answers only lists, so the param page gives null.
TEST_F(ResourceTreeTest, LookupByDottedNames) {
  TResource* usr = root->Find("usr");
  ASSERT_TRUE(usr);
  EXPECT_EQ(root->Lookup(""), root.get());
  EXPECT_EQ(root->Lookup("usr."), usr);
  EXPECT_EQ(root->Lookup("USR.Classes"), usr->Find("classes"));
  EXPECT_EQ(root->Lookup("usr.nothing.deeper"), nullptr);
  EXPECT_EQ(usr->Lookup("pages.page_2")->name, "page_2");
  EXPECT_EQ(FullName(root->Lookup("usr.pages.page_2")), "usr.pages.page_2");
  EXPECT_EQ(FullName(usr), "usr");
  EXPECT_EQ(FindList("usr.pages"), root->Lookup("usr.pages"));
  EXPECT_EQ(FindList("usr.pages.page"), nullptr);
  EXPECT_EQ(FindClass(""), nullptr);
}

// The first lookup of a $ name at the root adds a child to usrglobal, and later lookups in any
// case find that same child. Before it is set, its value prints as "Variable$score".
TEST_F(ResourceTreeTest, DollarNamesAreGlobalsFromTheirFirstMention) {
  TResourceList* globals = FindList("usrglobal");
  ASSERT_EQ(globals->ChildCount(), 0);
  TResource* score = root->Lookup("$score");
  ASSERT_TRUE(score);
  EXPECT_EQ(globals->ChildCount(), 1);
  EXPECT_EQ(root->Lookup("$SCORE"), score);  // the same resource again
  EXPECT_EQ(globals->ChildCount(), 1);
  EXPECT_EQ(root->Lookup("score"), nullptr);
  EXPECT_EQ(ToText(*score->ValueRef()), "Variable$score");
  // Only the root makes globals.
  EXPECT_EQ(root->Find("usr")->Lookup("$other"), nullptr);
}

// A replay compares the globals' hash with the recording's: it follows the
// values the game keeps, not the order the globals were named in nor where
// the window was.
TEST_F(ResourceTreeTest, TheGlobalsHashFollowsTheirValuesOnly) {
  // Sets a global, which the lookup makes if it is missing, to an int.
  auto set = [&](const char* name, int32_t value) { SetInt(*root->Lookup(name)->ValueRef(), value); };
  const uint32_t empty = GlobalsHash();
  set("$score", 10);
  set("$lives", 3);
  const uint32_t first = GlobalsHash();
  EXPECT_NE(first, empty);
  set("$windowX", 300);
  set("$windowY", 40);
  EXPECT_EQ(GlobalsHash(), first) << "where the window is does not count";
  root->Lookup("$unset");
  EXPECT_EQ(GlobalsHash(), first) << "a global named but never given a value does not count";
  set("$score", 11);
  EXPECT_NE(GlobalsHash(), first);
  set("$score", 10);
  EXPECT_EQ(GlobalsHash(), first);
  SetFloat(*root->Lookup("$lives")->ValueRef(), 3.0f);
  EXPECT_NE(GlobalsHash(), first) << "3 and 3.0 are different values";
  set("$lives", 3);

  // The same values in globals named in the other order.
  FindList("usrglobal")->Remove(root->Lookup("$score"));
  set("$score", 10);
  EXPECT_EQ(GlobalsHash(), first);
}

// A bare class name is found from the root, case ignored, but not from a list below it.
TEST_F(ResourceTreeTest, ShortClassNamesResolveAtTheRootOnly) {
  TResource* cls = ParseTagText("<class name=\"HeroShortName\" src=\"hero.vorda\" category=\"game\"/>");
  root->Lookup("usr.classes")->Add(cls);
  EXPECT_EQ(root->Lookup("heroshortname"), cls);
  EXPECT_EQ(FindClass("usr.classes.HeroShortName"), cls);
  EXPECT_EQ(root->Lookup("usr.HeroShortName"), nullptr);
}

// The highest number among similar names counts, and mypage_7 counts too. So "page" becomes page_8
// rather than page_3, and a given "_2" suffix is set aside. An unused name is kept as it is.
TEST_F(ResourceTreeTest, UniqueNameCountsPastTheHighestSimilarName) {
  TResourceList* pages = FindList("usr.pages");
  EXPECT_EQ(UniqueName(*pages, "page"), "page_8");
  EXPECT_EQ(UniqueName(*pages, "page_2"), "page_8");
  EXPECT_EQ(UniqueName(*pages, "title"), "title");
}

TEST_F(ResourceTreeTest, InitializeWithNothingToDoAnswersTrue) { EXPECT_TRUE(root->Initialize()); }

// Classes whose compile waits for their superclass to be compiled, as the
// compiler does.
class InheritanceTest : public ResourceTreeTest {
 protected:
  // superOf maps a class name to the full dotted name of its superclass, and the class named
  // failing is marked failed. A class whose superclass is missing or not yet compiled is left
  // uncompiled, and Initialize must take it up in a later pass.
  void UseCompiler(std::map<std::string, std::string> superOf, std::string failing = "") {
    SetClassCompiler([superOf, failing](TRTTI& cls) {
      if (cls.name == failing) {
        cls.failed = true;
        return;
      }
      auto it = superOf.find(cls.name);
      if (it != superOf.end()) {
        TRTTI* super = FindClass(it->second);
        if (!super || !super->compiled) return;  // wait for the next pass
        cls.superclass = super;
      }
      cls.compiled = true;
    });
  }
  // Adds bare class tags under usr.classes in the given order, which is the order passes visit
  // them.
  void AddClasses(std::initializer_list<const char*> names) {
    for (const char* name : names)
      root->Lookup("usr.classes")->Add(ParseTagText(std::string("<class name=\"") + name + "\"/>"));
  }
};

// Pass one compiles only Person, since Knight and Soldier wait. Pass two compiles Soldier, and
// Knight, seen before Soldier, waits again. Pass three compiles Knight.
TEST_F(InheritanceTest, SuperclassLaterInTheListCompilesInALaterPass) {
  AddClasses({"Knight", "Soldier", "Person"});
  UseCompiler({{"Knight", "usr.classes.Soldier"}, {"Soldier", "usr.classes.Person"}});
  EXPECT_TRUE(root->Initialize());
  EXPECT_TRUE(FindClass("usr.classes.Knight")->compiled);
  EXPECT_EQ(FindClass("usr.classes.Knight")->superclass, FindClass("usr.classes.Soldier"));
}

// Each waits for the other, so neither compiles, and Initialize throws with that message.
TEST_F(InheritanceTest, ClassesExtendingEachOtherEndInRecursiveInheritance) {
  AddClasses({"Chicken", "Egg"});
  UseCompiler({{"Chicken", "usr.classes.Egg"}, {"Egg", "usr.classes.Chicken"}});
  try {
    root->Initialize();
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Recursive Inheritance");
  }
}

// Initialize throws and prints "Initialization Failed", but Good, compiled before the throw, keeps
// that state.
TEST_F(InheritanceTest, AFailedClassEndsInitializationFailed) {
  AddClasses({"Good", "Broken"});
  UseCompiler({}, "Broken");
  EXPECT_THROW(root->Initialize(), ERuntimeError);
  EXPECT_EQ(printed, std::vector<std::string>{"Initialization Failed"});
  EXPECT_TRUE(FindClass("usr.classes.Good")->compiled);  // what earlier work did stays
}

// The fixture sets no compiler, so a class is marked failed and Initialize throws.
TEST_F(InheritanceTest, WithoutACompilerAClassCountsAsFailed) {
  AddClasses({"Lonely"});
  EXPECT_THROW(root->Initialize(), ERuntimeError);
  EXPECT_TRUE(FindClass("usr.classes.Lonely")->failed);
}

// A globalvalue with a value is handed to the evaluator as an assignment, here "$lives=3;". One
// with an empty value is skipped.
TEST_F(ResourceTreeTest, GlobalValuesAreAssignedAtEveryPass) {
  std::vector<std::string> evaluated;
  SetSourceEvaluator([&](std::string_view source) {
    evaluated.emplace_back(source);
    return true;
  });
  FindList("usrglobal")->Add(ParseTagText("<globalvalue name=\"$lives\" value=\"3\"/>"));
  FindList("usrglobal")->Add(ParseTagText("<globalvalue name=\"$empty\" value=\"\"/>"));
  EXPECT_TRUE(root->Initialize());
  SetSourceEvaluator(nullptr);
  EXPECT_EQ(evaluated, std::vector<std::string>{"$lives=3;"});
}

// Values are escaped in the written tags: a quote becomes %22, < and > become %3c and %3e, and %
// becomes %25. A string value is written inside quotes. Globals follow usrglobal's tag in the
// order they were named, and a clone writes the same lines.
TEST_F(ResourceTreeTest, WrittenTagsReadBackToTheSameTree) {
  test::TempDir dir;
  SetBaseDirectory(ToKernelPath(dir.Path()));
  TResource* quoted = root->Lookup("$quoted");
  TfObject* text = NewString("say \"hi\" <now> 100%");
  TValue value = TValue::Make(vtObject, RefOfObject(text));
  Assign(*quoted->ValueRef(), &value);
  TResource* number = root->Lookup("$number");
  SetInt(*number->ValueRef(), -7);
  root->Lookup("usr.classes")->Add(ParseTagText("<class name=\"Ship\" src=\"game\\ship.vorda\" category=\"units\"/>"));
  root->Lookup("usr")->Add(new TfParam("title", "A \"<b>\" 5%"));

  std::vector<std::string> lines;
  root->WriteTags(lines, "");
  EXPECT_EQ(lines[1], " <resourcelist name=\"usrglobal\">");
  EXPECT_EQ(lines[2], "  <globalvalue name=\"$quoted\" value=\"%22say %22hi%22 %3cnow%3e 100%25%22\"/>");
  EXPECT_EQ(lines[3], "  <globalvalue name=\"$number\" value=\"-7\"/>");
  std::string joined;
  for (const auto& line : lines) joined += line + "\r\n";
  EXPECT_NE(joined.find("<class name=\"Ship\" src=\"game\\ship.vorda\" category=\"units\"/>"), std::string::npos);
  EXPECT_NE(joined.find("<param name=\"title\" value=\"A %22%3cb%3e%22 5%25\"/>"), std::string::npos);

  std::unique_ptr<TResource> copy(root->Clone());
  ASSERT_TRUE(copy);
  std::vector<std::string> again;
  copy->WriteTags(again, "");
  EXPECT_EQ(again, lines);
  auto* copiedQuoted = static_cast<TGlobalValue*>(static_cast<TResourceList*>(copy.get())->Find("usrglobal")->Find("$quoted"));
  EXPECT_EQ(copiedQuoted->valueText, "\"say \"hi\" <now> 100%\"");
  // Clears the global's string value before the fixture is torn down.
  SetNull(*quoted->ValueRef());
}

// With an empty root name the first line is "<root>". Full dotted names then follow depth first in
// child order.
TEST_F(ResourceTreeTest, ListNamesWalksTheTree) {
  std::vector<std::string> lines;
  root->name = "";
  root->ListNames(lines, "");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"<root>", "usrglobal", "usr", "usr.classes"}));
  EXPECT_EQ(lines.back(), "usr.pages.mypage_7");
}

TEST_F(ResourceTreeTest, IteratorDeletesTheCurrentChild) {
  TResourceList* pages = FindList("usr.pages");
  auto it = pages->Iterator();
  while (it->HasNext())
    if (it->Next()->name == "page_2") it->DeleteCurrent();
  ASSERT_EQ(pages->ChildCount(), 2);
  EXPECT_EQ(pages->ChildAt(1)->name, "mypage_7");
}

TEST_F(ResourceTreeTest, MergeMissingAddsClonesOfAbsentNames) {
  std::unique_ptr<TResourceList> other(static_cast<TResourceList*>(
      ParseTagText("<resourcelist name=\"x\"><param name=\"page\" value=\"9\"/><param name=\"extra\" value=\"e\"/></resourcelist>")));
  TResourceList* pages = FindList("usr.pages");
  // Only "extra" is absent, so one clone is added and "page" keeps 1. A second merge finds nothing
  // to add and answers false.
  EXPECT_TRUE(MergeMissing(*pages, *other));
  EXPECT_FALSE(MergeMissing(*pages, *other));
  EXPECT_EQ(pages->ChildCount(), 4);
  EXPECT_EQ(static_cast<TfParam*>(pages->Find("page"))->valueText, "1");
  EXPECT_EQ(static_cast<TfParam*>(pages->Find("extra"))->valueText, "e");
}

TEST_F(ResourceTreeTest, InvalidTagsAreReportedAndSkipped) {
  // The unknown widget tag is reported in one box and skipped, while the param after it is kept.
  std::unique_ptr<TResource> list(ParseTagText("<resourcelist name=\"l\"><widget name=\"w\"/><param name=\"p\"/></resourcelist>"));
  EXPECT_EQ(static_cast<TResourceList*>(list.get())->ChildCount(), 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"widget: Invalid Tag Name"});
}

TEST_F(ResourceTreeTest, ClassWithLiveObjectsCannotBeRemoved) {
  TResource* cls = ParseTagText("<class name=\"Busy\"/>");
  root->Lookup("usr.classes")->Add(cls);
  auto* busy = static_cast<TRTTI*>(cls);
  busy->compiled = true;
  TValue held = Hold(NewInstance(busy));
  try {
    // A class with a live instance cannot be detached. The detach succeeds only after the held
    // value is released and the fixture's holds are cleared, and it also removes the class's
    // alias.
    DetachResource("usr.classes.Busy");
    ADD_FAILURE();
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), busy->DisplayName() + ": Object still remaining");
  }
  Release(held);
  holds.clear();
  DetachResource("usr.classes.Busy");
  EXPECT_EQ(root->Lookup("usr.classes.Busy"), nullptr);
  EXPECT_EQ(TAlias::Instance().GetAlias("Busy"), nullptr);  // it left the alias table
}

// Paths are given with backslashes relative to the base directory. A link src is resolved against
// the folder of the file holding it, and the linked file's list joins as a child under its own tag
// name. A class src becomes a full path, and sourcePath keeps the case it was asked with.
TEST_F(ResourceTreeTest, FilesLinksAndSaving) {
  test::TempDir dir;
  dir.Write("Kernel/resource.vordares",
            "<resourcelist name=\"kernel\">\r\n <link src=\"Sub\\more.vordares\"/>\r\n</resourcelist>\r\n");
  dir.Write("Kernel/Sub/more.vordares",
            "<resourcelist name=\"more\">\n <link src=\"deeper.vordares\"/>\n <class name=\"Deep\" src=\"deep.vorda\"/>\n</resourcelist>\n");
  dir.Write("Kernel/Sub/deeper.vordares", "<resourcelist name=\"deeper\"></resourcelist>");
  std::string base = ToKernelPath(dir.Path());
  SetBaseDirectory(base);

  std::unique_ptr<TResource> kernel(LoadResourceFile("kernel\\resource.vordares"));
  ASSERT_TRUE(kernel);
  EXPECT_EQ(kernel->sourcePath, base + "\\kernel\\resource.vordares");
  TResource* more = kernel->Find("more");
  ASSERT_TRUE(more);
  EXPECT_EQ(more->sourcePath, base + "\\kernel\\Sub\\more.vordares");
  ASSERT_TRUE(more->Find("deeper"));  // resolved against Sub, the linking file's folder
  EXPECT_EQ(more->Find("Deep")->sourcePath, base + "\\kernel\\Sub\\deep.vorda");

  // Saving writes the linked list's own tags with CR LF lines.
  root->Add(kernel.release());
  // The save writes to more's sourcePath. The class src is written relative to the base directory,
  // and an empty category is still written. usr.pages came from no file, so saving it answers
  // false with a box.
  ASSERT_TRUE(SaveResource("kernel.more"));
  std::ifstream saved(dir.Path() + "/Kernel/Sub/more.vordares", std::ios::binary);
  std::stringstream content;
  content << saved.rdbuf();
  EXPECT_EQ(content.str(),
            "<resourcelist name=\"more\">\r\n <resourcelist name=\"deeper\">\r\n </resourcelist>\r\n"
            " <class name=\"Deep\" src=\"kernel\\Sub\\deep.vorda\" category=\"\"/>\r\n</resourcelist>\r\n");
  EXPECT_FALSE(SaveResource("usr.pages"));
  EXPECT_EQ(boxes, std::vector<std::string>{"usr.pages Cannot be saved."});

  EXPECT_THROW(LoadResourceFile("kernel\\missing.vordares"), EInOutError);
  ASSERT_EQ(boxes.size(), 2u);
  // The message shows the file in the platform's form.
  EXPECT_EQ(boxes[1], tools::NativePath(base) + "/kernel/missing.vordares is not found.");
}

// A page or project an editor saved in UTF-8 is read as the kernel's
// Shift-JIS and saved back in the encoding it was read in.
TEST_F(ResourceTreeTest, AFileKeepsItsEncodingWhenSavedAgain) {
  struct Case {
    const char* what;
    std::string value;  // how the parameter's value is written in the file
  };
  const std::string sjis = "\x8A\xD6\x90\x94";  // "関数"
  const Case cases[] = {
      {"UTF-8", "\xE9\x96\xA2\xE6\x95\xB0"},
      {"Shift-JIS", sjis},
  };
  test::TempDir dir;
  SetBaseDirectory(ToKernelPath(dir.Path()));
  for (const Case& c : cases) {
    for (bool byteOrderMark : {false, true}) {
      // A byte-order mark is tried only with UTF-8.
      if (byteOrderMark && c.value == sjis) continue;
      std::string file = std::string(byteOrderMark ? "\xEF\xBB\xBF" : "") +
                         "<resourcelist name=\"usr\">\r\n <param name=\"title\" value=\"" + c.value +
                         "\"/>\r\n</resourcelist>\r\n";
      dir.Write("page.cmml", file);
      // Removes usr, the fixture's or the one the previous round added, so the file is added
      // fresh.
      DetachResource("usr");
      TResource* usr = AddResourceFile("page.cmml", "usr", ResourceFileKind::Link);
      ASSERT_TRUE(usr) << c.what;
      auto* title = dynamic_cast<TfParam*>(usr->Find("title"));
      ASSERT_TRUE(title) << c.what;
      EXPECT_EQ(title->valueText, sjis) << c.what;
      // The file is emptied first, so matching content proves the save rewrote it.
      dir.Write("page.cmml", "");
      ASSERT_TRUE(SaveResource("usr")) << c.what;
      std::ifstream saved(dir.Path() + "/page.cmml", std::ios::binary);
      std::stringstream content;
      content << saved.rdbuf();
      EXPECT_EQ(content.str(), file) << c.what << (byteOrderMark ? " with a byte-order mark" : "");
    }
  }
}

TEST_F(ResourceTreeTest, AddResourceFileCreatesMissingClassFiles) {
  test::TempDir dir;
  SetBaseDirectory(ToKernelPath(dir.Path()));
  // A Class kind whose file is missing gets one made. Its first line ends in CR because getline
  // stops only at LF, so the file uses CR LF.
  TResource* added = AddResourceFile("Monster.vorda", "usr.classes.Monster", ResourceFileKind::Class);
  ASSERT_TRUE(added);
  EXPECT_EQ(FindClass("usr.classes.Monster"), added);
  std::ifstream created(dir.Path() + "/Monster.vorda");
  std::string line;
  std::getline(created, line);
  EXPECT_EQ(line, "extends classes.lang.Object;\r");
  // A parent path that does not exist gives null.
  EXPECT_EQ(AddResourceFile("x.vorda", "nowhere.at.all", ResourceFileKind::Global), nullptr);
}

// A save that cannot be completed (the file may grow no larger than the
// old one; the folder of the file is itself a file) is reported and leaves
// the file saved before byte for byte.
TEST_F(ResourceTreeTest, AFailedSaveKeepsThePreviousFile) {
  test::TempDir dir;
  const std::string previous = "<resourcelist name=\"usr\">\r\n</resourcelist>\r\n";
  struct Case {
    const char* name;
    std::string file;     // where the resource is saved to (native)
    std::string blocker;  // the file that must stay as it was (native)
    bool limitFileSize;   // writing past the old file's size fails
  };
  // In the first case, the fixture's usr writes more than the previous file's bytes, so the size
  // limit stops it part way. In the second, the folder named by the path is a plain file.
  const Case cases[] = {
      {"a write that fails half-way", dir.Path() + "/page.cmml", dir.Path() + "/page.cmml", true},
      {"a folder that is a file", dir.Path() + "/plain/page.cmml", dir.Path() + "/plain", false},
  };
  for (const Case& c : cases) {
    // The path below the temporary directory is taken by cutting off its prefix and the slash.
    dir.Write(c.blocker.substr(dir.Path().size() + 1), previous);
    TResource* usr = root->Find("usr");
    usr->sourcePath = ToKernelPath(c.file);
    boxes.clear();
    bool saved = true;
    {
      FileSizeLimit limit(c.limitFileSize ? previous.size() : 0);
      saved = SaveResource("usr");
    }
    EXPECT_FALSE(saved) << c.name;
    std::ifstream kept(c.blocker, std::ios::binary);
    std::stringstream content;
    content << kept.rdbuf();
    EXPECT_EQ(content.str(), previous) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_NE(boxes[0].find(c.file), std::string::npos) << c.name << ": " << boxes[0];
  }
}

}  // namespace
}  // namespace vorda
