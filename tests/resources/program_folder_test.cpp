// Finding the program folder (command line, VORDA_HOME, install layout,
// source tree, in that order) and choosing where the kernel writes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/program_folder.h"
#include "support/temp_dir.h"

namespace vorda {
namespace {

// A folder tree with kernels at named places:
//   explicit/kernel, home/kernel, prefix/share/vorda/kernel, tree/kernel,
// and executables at prefix/bin and tree/build/release/src/app.
class ProgramFolderTest : public ::testing::Test {
 protected:
  // A folder counts as holding a kernel once kernel/resource.vordares exists in it.
  void Kernel(const std::string& folder) { dir.Write(folder + "/kernel/resource.vordares", "<resourcelist/>"); }
  std::string At(const std::string& relative) const { return dir.Path() + "/" + relative; }

  test::TempDir dir;
};

TEST_F(ProgramFolderTest, TheFirstPlaceThatHoldsAKernelWins) {
  Kernel("explicit");
  Kernel("home");
  Kernel("prefix/share/vorda");
  Kernel("tree");
  dir.Write("tree/build/release/src/app/vorda", "");
  dir.Write("prefix/bin/vorda", "");
  struct Case {
    std::string explicitFolder, home, executable, found;
  };
  // The order is the explicit folder, then the home folder, then the install layout beside the
  // executable (prefix/bin leads to prefix/share/vorda), then the source tree passed as the last
  // argument.
  const Case cases[] = {
      {At("explicit"), At("home"), At("prefix/bin"), At("explicit")},
      {"", At("home"), At("prefix/bin"), At("home")},
      {"", "", At("prefix/bin"), At("prefix/share/vorda")},
      {"", "", At("tree/build/release/src/app"), At("tree")},
      {"", "", At("elsewhere/bin"), At("tree")},  // built outside the tree: the tree it was built from
  };
  for (const Case& c : cases) {
    ProgramFolderSearch search = FindProgramFolder(c.explicitFolder, c.home, c.executable, At("tree"));
    ASSERT_TRUE(search.folder) << c.found;
    EXPECT_EQ(*search.folder, c.found);
  }
}

TEST_F(ProgramFolderTest, AnExplicitFolderWithoutAKernelIsNotPassedOver) {
  Kernel("prefix/share/vorda");
  dir.Write("prefix/bin/vorda", "");
  // An explicit or home folder that was given but holds no kernel ends the search; the install
  // layout is not tried even though it holds a kernel.
  for (auto [explicitFolder, home] : {std::pair{At("empty"), std::string()}, std::pair{std::string(), At("empty")}}) {
    // With no fourth argument, no source tree is searched.
    ProgramFolderSearch search = FindProgramFolder(explicitFolder, home, At("prefix/bin"));
    EXPECT_FALSE(search.folder);
    EXPECT_EQ(search.searched, std::vector<std::string>{At("empty")});
  }
}

TEST_F(ProgramFolderTest, TheMessageNamesEveryFolderAndBothWaysToPointAtOne) {
  dir.Write("a/b/vorda", "");
  ProgramFolderSearch search = FindProgramFolder("", "", At("a/b"), At("built/from"));
  ASSERT_FALSE(search.folder);
  std::string message = NoKernelMessage(search);
  // For an executable in a/b the message lists a/share/vorda, a/b, a and the build tree, together
  // with both the flag and the environment variable.
  EXPECT_NE(message.find(At("a/share/vorda")), std::string::npos) << message;  // the install layout of a/b
  EXPECT_NE(message.find(At("a/b")), std::string::npos);
  EXPECT_NE(message.find(At("a")), std::string::npos);
  EXPECT_NE(message.find(At("built/from")), std::string::npos);
  EXPECT_NE(message.find("--kernel DIR"), std::string::npos);
  EXPECT_NE(message.find("VORDA_HOME"), std::string::npos);
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeWrittenSendsWritesToTheUserFolder) {
  auto writable = [](const std::string&) { return true; };
  auto readOnly = [](const std::string&) { return false; };
  // The predicate decides whether the program folder can be written; when it cannot, writes go to
  // the state folder plus "/vorda", or when that is empty to home plus "/.local/state/vorda".
  EXPECT_EQ(ChooseWritableFolder(At("program"), writable, At("state"), At("home")), At("program"));
  EXPECT_EQ(ChooseWritableFolder(At("program"), readOnly, At("state"), At("home")), At("state") + "/vorda");
  EXPECT_EQ(ChooseWritableFolder(At("program"), readOnly, "", At("home")), At("home") + "/.local/state/vorda");
  EXPECT_TRUE(std::filesystem::is_directory(At("home") + "/.local/state/vorda"));  // made when missing
}

}  // namespace
}  // namespace vorda
