// Resource files from other people's pages and projects: the files they name
// stay inside the folder of the naming file or the kernel folder, tags that
// nest too deep refuse the file, and what is not a regular file, or is far
// too large, is never read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/runtime_fixture.h"
#include "support/temp_dir.h"

namespace vorda {
namespace {

class HostileFilesTest : public test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    InstallResourceServices();
    savedProgram = ProgramFolder();
    savedBase = BaseDirectory();
    SetProgramFolder(ToKernelPath(dir.Path() + "/program"));
    SetBaseDirectory(ToKernelPath(dir.Path() + "/program"));
    dir.Write("program/kernel/lang/Object.vorda", "");
    dir.Write("secret.txt", "the first line of a file outside\n");
  }
  void TearDown() override {
    SetProgramFolder(savedProgram);
    SetBaseDirectory(savedBase);
    RuntimeTest::TearDown();
  }

  // Loads a page-like file whose single list holds `inner`.
  std::unique_ptr<TResource> LoadList(const std::string& relative, const std::string& inner) {
    dir.Write(relative, "<resourcelist name=\"page\">\r\n" + inner + "</resourcelist>\r\n");
    return std::unique_ptr<TResource>(LoadResourceFile(ToKernelPath(dir.Path() + "/" + relative)));
  }

  test::TempDir dir;
  std::string savedProgram, savedBase;
};

TEST_F(HostileFilesTest, NamedFilesMustLieBesideTheNamingFileOrInTheKernel) {
  dir.Write("program/games/g1/hero.vorda", "");
  dir.Write("program/games/g1/more.vordares", "<resourcelist name=\"more\"/>");
  std::filesystem::create_directory_symlink(dir.Path(), dir.Path() + "/program/games/g1/escape");
  struct Case {
    const char* tag;
    bool allowed;
  };
  const Case cases[] = {
      {"<class name=\"Hero\" src=\"hero.vorda\"/>", true},
      {"<class name=\"Hero\" src=\"..\\..\\kernel\\lang\\Object.vorda\"/>", true},  // the kernel folder
      {"<link src=\"more.vordares\"/>", true},
      {"<class name=\"Bad\" src=\"..\\..\\..\\secret.txt\"/>", false},
      {"<class name=\"Bad\" src=\"..\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd\"/>", false},
      {"<class name=\"Bad\" src=\"\\etc\\passwd\"/>", false},
      {"<class name=\"Bad\" src=\"escape\\secret.txt\"/>", false},  // a link that leads outside
      {"<link src=\"..\\..\\..\\secret.txt\"/>", false},
  };
  for (const Case& c : cases) {
    boxes.clear();
    auto page = LoadList("program/games/g1/page.cmml", std::string(" ") + c.tag + "\r\n");
    ASSERT_TRUE(page) << c.tag;
    auto* list = static_cast<TResourceList*>(page.get());
    EXPECT_EQ(list->ChildCount() == 1, c.allowed) << c.tag;
    if (c.allowed) continue;
    ASSERT_EQ(boxes.size(), 1u) << c.tag;
    EXPECT_NE(boxes[0].find("page.cmml: "), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("lies outside the folder of the file that names it"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("the first line"), std::string::npos);  // nothing of the file is shown
  }
}

TEST_F(HostileFilesTest, TagsNestedTooDeepRefuseTheFileByName) {
  std::string deep;
  for (int i = 0; i < 1001; ++i) deep += "<resourcelist name=\"l\">";
  EXPECT_THROW(LoadList("program/deep.vordares", deep), EInOutError);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("deep.vordares"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("deeper than 1000"), std::string::npos) << boxes[0];
}

// A chain of links longer than any game needs (each file linking the next,
// none repeated) is cut where it gets too deep, with the chain reported, so
// that it cannot exhaust the stack; the files before the cut still load.
TEST_F(HostileFilesTest, LinkChainsTooDeepAreCutWithTheChainReported) {
  const int files = 40;
  for (int i = 1; i < files; ++i)
    dir.Write("program/chain/f" + std::to_string(i) + ".vordares",
              "<resourcelist name=\"f" + std::to_string(i) + "\">\r\n <link src=\"f" + std::to_string(i + 1) +
                  ".vordares\"/>\r\n</resourcelist>\r\n");
  auto page = LoadList("program/chain/page.cmml", " <link src=\"f1.vordares\"/>\r\n");
  ASSERT_TRUE(page);
  EXPECT_EQ(static_cast<TResourceList*>(page.get())->ChildCount(), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Links nest too deep: "), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("page.cmml -> "), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("f31.vordares -> "), std::string::npos) << boxes[0];
}

TEST(ReadFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  test::TempDir dir;
  std::string small = dir.Write("small.txt", "abc");
  std::string large = dir.Write("large.txt", std::string(2000, 'x'));
  struct Case {
    std::string path;
    uint64_t limit;
    platform::ReadFailure failure;
  };
  const Case cases[] = {
      {small, 100, platform::ReadFailure::None},
      {large, 1000, platform::ReadFailure::TooLarge},
      {dir.Path(), 100, platform::ReadFailure::NotAFile},
      {"/dev/zero", 100, platform::ReadFailure::NotAFile},
      {dir.Path() + "/missing", 100, platform::ReadFailure::Missing},
  };
  for (const Case& c : cases) {
    platform::FileContent content = platform::ReadFile(c.path, c.limit);
    EXPECT_EQ(content.failure, c.failure) << c.path;
    EXPECT_EQ(content.text.has_value(), c.failure == platform::ReadFailure::None) << c.path;
  }
  EXPECT_EQ(*platform::ReadFile(small).text, "abc");
  EXPECT_EQ(platform::ReadFailureText(platform::ReadFailure::TooLarge, uint64_t(64) << 20),
            " is too large (more than 64 MiB).");
}

}  // namespace
}  // namespace vorda
