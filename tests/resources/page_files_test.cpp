// Page files: the hash code of a file and of a list of files, the
// identification number, and the enumerator of a subtree's files.
#include "resources/page_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/natives/random_generator.h"
#include "support/temp_dir.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

class PageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::SetLogSink({[this](std::string_view line) { logged.emplace_back(line); }, nullptr, nullptr});
  }
  void TearDown() override { tools::ResetLogSink(); }

  std::string Write(const std::string& name, const std::string& content) {
    return ToKernelPath(dir.Write(name, content));
  }
  bool LoggedReadOf(const std::string& kernelPath) const {
    for (const std::string& line : logged)
      if (line == "hashCode .." + ToNativePath(kernelPath)) return true;
    return false;
  }

  test::TempDir dir;
  std::vector<std::string> logged;
};

TEST_F(PageFilesTest, FilesWithoutHashAnswerZero) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    bool read;            // whether the file is read (and the reading logged)
  };
  const Case cases[] = {
      {"empty.cmml", "", true},
      {"library.dll", "<resourcelist name=\"usr\"/>", false},
      {"music.mid", "MThd", false},
      {"missing.cmml", nullptr, false},
  };
  for (const Case& c : cases) {
    std::string path = c.content ? Write(c.name, c.content) : ToKernelPath(dir.Path() + "/" + c.name);
    EXPECT_EQ(PageHash(path), 0u) << c.name;
    EXPECT_EQ(LoggedReadOf(path), c.read) << c.name;
  }
}

TEST_F(PageFilesTest, AFilesHashIsStableAndFollowsEveryByte) {
  std::string text = "<resourcelist name=\"usr\">\r\n</resourcelist>\r\n";
  std::string page = Write("page.cmml", text);
  uint32_t hash = PageHash(page);
  EXPECT_NE(hash, 0u);
  EXPECT_EQ(PageHash(page), hash);
  EXPECT_EQ(PageHash(Write("copy.cmml", text)), hash);  // the content decides, not the name

  // Changing any one byte, or moving bytes about, changes the hash.
  for (size_t at : {size_t(0), text.size() / 2, text.size() - 1}) {
    std::string changed = text;
    changed[at] = static_cast<char>(changed[at] + 1);
    EXPECT_NE(PageHash(Write("changed.cmml", changed)), hash) << at;
  }
  std::string swapped = text;
  std::swap(swapped[1], swapped[2]);
  EXPECT_NE(PageHash(Write("swapped.cmml", swapped)), hash);

  // The hash of a list of files is the wrapping sum of theirs.
  std::string other = Write("other.cmml", "<x/>");
  EXPECT_EQ(HashOfFiles({page, other, page}), hash + PageHash(other) + hash);
}

TEST_F(PageFilesTest, HashingLeavesTheScriptsRandomSequenceAsItWas) {
  std::string page = Write("page.cmml", "some page text");
  Random().Reseed(1234);
  Random().Draw();
  uint32_t before = Random().State();
  uint32_t hash = PageHash(page);
  int32_t id = PageId(hash);
  EXPECT_EQ(Random().State(), before);
  // The identification number depends on the hash alone.
  Random().Reseed(99);
  EXPECT_EQ(PageId(hash), id);
  EXPECT_NE(PageId(hash + 1), id);
}

TEST_F(PageFilesTest, TheEnumeratorListsEachFileOnceInOrderOfFirstVisit) {
  std::unique_ptr<TResource> tree(ParseTagText(
      "<resourcelist name=\"usr\">"
      " <param name=\"a\" src=\"\\g\\b.cmml\"/>"
      " <resourcelist name=\"inner\">"
      "  <param name=\"b\" src=\"\\g\\A.cmml\"/>"
      "  <param name=\"none\"/>"
      "  <param name=\"c\" src=\"\\G\\B.CMML\"/>"
      " </resourcelist>"
      " <param name=\"d\" src=\"\\g\\a.cmml\"/>"
      "</resourcelist>"));
  ASSERT_TRUE(tree);
  tree->sourcePath = "\\g\\page.cmml";
  TPageFileEnum files;
  tree->ForEach(files);
  EXPECT_EQ(files.Files(), (std::vector<std::string>{"\\g\\page.cmml", "\\g\\b.cmml", "\\g\\A.cmml"}));
}

}  // namespace
}  // namespace vorda
