// Kernel modules at start-up: module folders in a program folder of the
// test's own (a copy of the repository's kernel), the example module's
// natives called from a page, and the folders and libraries that are
// skipped.
#include <algorithm>
#include <filesystem>

#include "kernel/kernel_fixture.h"
#include "resources/module_resource.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

class ModulesTest : public test::KernelTest {
 protected:
  ModulesTest() {
    fs::create_directories(program);
    fs::copy(fs::path(VORDA_SOURCE_DIR) / "kernel", program / "kernel", fs::copy_options::recursive);
    fs::remove_all(Modules());
    WriteProject({"$page_main=main.cmml"}, {});
  }

  // The kernel's own lines too: the module lines go to the system log.
  void SetUp() override {
    KernelTest::SetUp();
    tools::SetEchoToConsole(true);
  }

  fs::path Modules() const { return program / "kernel" / "modules"; }

  // The example module in folder `folder` of kernel/modules, its files
  // named as given (the kernel finds them ignoring case).
  void InstallExample(const std::string& folder = "greeting", const std::string& fileName = "greeting.vordares") {
    fs::path to = Modules() / folder;
    fs::create_directories(to);
    fs::copy_file(fs::path(VORDA_EXAMPLE_MODULE_DIR) / "greeting.vordares", to / fileName);
    fs::copy_file(fs::path(VORDA_EXAMPLE_MODULE_DIR) / "Greeting.vorda", to / "Greeting.vorda");
    fs::copy_file(VORDA_EXAMPLE_MODULE_LIBRARY, to / "greeting.so");
  }

  // A module of no class whose file names the library `library` (copied
  // from `from` when given).
  void InstallLibraryModule(const std::string& folder, const std::string& library, const std::string& from = "") {
    fs::create_directories(Modules() / folder);
    if (!from.empty()) fs::copy_file(from, Modules() / folder / library);
    dir.Write("program/kernel/modules/" + folder + "/" + folder + ".vordares",
              "<resourcelist name=\"" + folder + "\">\r\n <module name=\"lib\" src=\"" + library +
                  "\"/>\r\n</resourcelist>\r\n");
  }

  // A page that prints what a Greeting answers to `call` ("sum(2, 3)"), or
  // prints `text` when there is no call.
  void WritePrintingPage(const std::string& call, const std::string& text = "") {
    std::string body = call.empty() ? "print(\"" + text + "\");" : "var g; g = new Greeting(); print(g." + call + ");";
    WritePage("main.cmml", {"Main=extends classes.game.Char; function main() { " + body + " }"},
              {"<generator className=\"Main\" name=\"$main\"/>"});
  }

  bool StartInProgram() {
    StartupOptions options;
    options.programFolder = program.string();
    options.writableFolder = dir.Path();
    options.projectFile = KernelPath::FromNative(At("game/default.vordaprj"));
    return StartKernel(options, window, loop);
  }

  // The names of the modules start-up hung under "modules".
  std::vector<std::string> LoadedModules() const {
    std::vector<std::string> names;
    if (TResourceList* modules = FindList("modules"))
      for (int32_t i = 0; i < modules->ChildCount(); ++i) names.push_back(modules->ChildAt(i)->name);
    return names;
  }

  bool Printed(const std::string& part) const {
    return std::any_of(printed.begin(), printed.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }

  fs::path program = fs::path(dir.Path()) / "program";
};

TEST_F(ModulesTest, TheExampleModulesNativesAnswerAScript) {
  InstallExample();
  WritePage("main.cmml",
            {"Main=extends classes.game.Char; function main() { var g; g = new Greeting(); "
             "print(\"= \" + g.sum(2, 40)); print(\"= \" + g.longest(\"ab\", \"xyz\")); "
             "print(\"= \" + g.longest(\"abc\", \"xyz\")); print(\"= \" + g.count(\"banana\", \"an\")); "
             "print(\"= \" + g.count(\"banana\", \"\")); print(\"= \" + g.sum(1)); }"},
            {"<generator className=\"Main\" name=\"$main\"/>"});
  ASSERT_TRUE(StartInProgram());
  Frames(2);
  EXPECT_EQ(LoadedModules(), std::vector<std::string>{"greeting"});
  EXPECT_NE(FindClass("modules.greeting.Greeting"), nullptr);
  // sum(1) leaves b null, which the native reads as 0.
  std::vector<std::string> answers;
  for (const std::string& line : printed)
    if (line.rfind("= ", 0) == 0) answers.push_back(line.substr(2));
  EXPECT_EQ(answers, (std::vector<std::string>{"42", "xyz", "abc", "3", "0", "1"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(ModulesTest, TheModuleFileIsFoundIgnoringCaseAndNamedAfterItsFolder) {
  InstallExample("Greeting", "GREETING.VordaRes");
  WritePrintingPage("sum(2, 3)");
  ASSERT_TRUE(StartInProgram());
  Frames(2);
  EXPECT_EQ(LoadedModules(), std::vector<std::string>{"Greeting"});
  EXPECT_NE(FindList("modules.greeting"), nullptr);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), "5");

}

TEST_F(ModulesTest, WithoutModulesStartUpGoesOn) {
  for (bool folderExists : {false, true}) {
    if (folderExists) fs::create_directories(Modules());
    WritePrintingPage("", "running");
    ASSERT_TRUE(StartInProgram()) << folderExists;
    Frames(2);
    EXPECT_TRUE(LoadedModules().empty()) << folderExists;
    EXPECT_TRUE(Printed("Ready.")) << folderExists;
    EXPECT_EQ(printed.back(), "running") << folderExists;
    NewKernel();
  }
}

TEST_F(ModulesTest, FoldersWithoutTheirResourceFileAndStrayFilesAreIgnored) {
  InstallExample();
  dir.Write("program/kernel/modules/other/readme.txt", "not a module");
  dir.Write("program/kernel/modules/other/greeting.vordares", "<resourcelist name=\"x\"></resourcelist>");
  dir.Write("program/kernel/modules/loose.vordares", "<resourcelist name=\"loose\"></resourcelist>");
  // A folder whose name cannot stand in a dotted name.
  dir.Write("program/kernel/modules/a.b/a.b.vordares", "<resourcelist name=\"ab\"></resourcelist>");
  WritePrintingPage("sum(1, 1)");
  ASSERT_TRUE(StartInProgram());
  Frames(2);
  EXPECT_EQ(LoadedModules(), std::vector<std::string>{"greeting"});
  EXPECT_EQ(printed.back(), "2");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ModulesTest, LibrariesThatCannotServeAreSkippedWithALineInTheLog) {
  struct Case {
    std::string library, from, logged;
  };
  const std::vector<Case> cases = {
      {"no_entry.so", VORDA_NO_ENTRY_MODULE_LIBRARY, "Module library skipped, it has no initModule: "},
      {"broken.so", "", "Module library skipped, it cannot be loaded: "},  // not a library
      {"missing.so", "", "Module library skipped, it cannot be loaded: "},
  };
  for (const Case& c : cases) {
    fs::remove_all(Modules());
    InstallExample();
    InstallLibraryModule("bad", c.library, c.from);
    if (c.library == "broken.so") dir.Write("program/kernel/modules/bad/broken.so", "text, not code");
    WritePrintingPage("sum(20, 3)");
    ASSERT_TRUE(StartInProgram()) << c.library;
    Frames(2);
    EXPECT_EQ(LoadedModules(), (std::vector<std::string>{"bad", "greeting"})) << c.library;
    EXPECT_TRUE(Printed(c.logged + (Modules() / "bad" / c.library).string())) << c.library;
    EXPECT_TRUE(boxes.empty()) << c.library;
    EXPECT_TRUE(reported.empty()) << c.library;
    EXPECT_EQ(printed.back(), "23") << c.library;  // the other module still serves
    NewKernel();
  }
}

TEST_F(ModulesTest, OfTwoModulesBindingOneNativeTheLaterInNameOrderWins) {
  struct Case {
    std::string rivalFolder, answer;
  };
  // greeting answers 2 + 5, the rival 2 * 5.
  const Case cases[] = {{"rival", "10"}, {"a_rival", "7"}, {"Rival", "10"}, {"B_rival", "7"}};
  for (const Case& c : cases) {
    fs::remove_all(Modules());
    InstallExample();
    InstallLibraryModule(c.rivalFolder, "rival.so", VORDA_RIVAL_MODULE_LIBRARY);
    WritePrintingPage("sum(2, 5)");
    ASSERT_TRUE(StartInProgram()) << c.rivalFolder;
    Frames(2);
    ASSERT_FALSE(printed.empty()) << c.rivalFolder;
    EXPECT_EQ(printed.back(), c.answer) << c.rivalFolder;
    NewKernel();
  }
}

TEST_F(ModulesTest, AModuleClassThatDoesNotCompileEndsStartUp) {
  InstallExample();
  dir.Write("program/kernel/modules/greeting/Greeting.vorda", "extends classes.lang.Object;\nfunction f( {\n");
  EXPECT_FALSE(StartInProgram());
  EXPECT_FALSE(reported.empty());
  EXPECT_FALSE(Printed("Ready."));
}

TEST_F(ModulesTest, OnlyAModuleFileInTheKernelsModulesFolderLoadsALibrary) {
  InstallExample();
  // A page naming a library in its own folder, and a module file naming one
  // outside the modules folder (in the kernel folder, where files may be
  // named from).
  fs::copy_file(VORDA_RIVAL_MODULE_LIBRARY, At("game/rival.so"));
  fs::copy_file(VORDA_RIVAL_MODULE_LIBRARY, program / "kernel" / "rival.so");
  InstallLibraryModule("outside", "..\\..\\rival.so");
  WritePage("main.cmml", {"Main=extends classes.game.Char; function main() { var g; g = new Greeting(); print(g.sum(2, 5)); }"},
            {"<generator className=\"Main\" name=\"$main\"/>", "<module name=\"pagelib\" src=\"rival.so\"/>"});
  ASSERT_TRUE(StartInProgram());
  Frames(2);
  for (const char* name : {"modules.outside.lib", "usr.gen.pagelib"}) {
    auto* module = dynamic_cast<TModuleRes*>(RootResource()->Lookup(name));
    ASSERT_NE(module, nullptr) << name;
    EXPECT_EQ(module->Library().handle, nullptr) << name;
  }
  EXPECT_TRUE(Printed(": module libraries are loaded only from the kernel's modules folder: " +
                      (program / "kernel" / "rival.so").string()));
  EXPECT_TRUE(Printed(": module libraries are loaded only from the kernel's modules folder: " + At("game/rival.so")));
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), "7");  // the rival's product was never bound
}

}  // namespace
}  // namespace vorda
