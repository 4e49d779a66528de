// Where the files a script names land: the cleaned names below the page's
// "files" folder, and copying a file into the project.
#include "resources/script_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "resources/copy_into_project.h"
#include "resources/paths.h"
#include "support/temp_dir.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

// The cases expect every result below the base directory's "files" folder, whatever the name
// tries. Parts made only of dots and empty parts are dropped rather than followed, so "a/../../x"
// keeps "a" and gives "files\a\x". Colons and backslashes vanish, so "C:\Windows\win.ini" becomes
// the single name "CWindowswin.ini". A leading "/" does not make a name absolute. An empty name
// gives the folder itself.
TEST(ScriptFiles, NamesAreCleanedIntoTheFilesFolder) {
  SetBaseDirectory("C:\\game");
  const std::pair<std::string, std::string> cases[] = {
      {"a/b.txt", "C:\\game\\files\\a\\b.txt"},
      {"../x", "C:\\game\\files\\x"},
      {"..\\x", "C:\\game\\files\\x"},
      {"a/../../x", "C:\\game\\files\\a\\x"},
      {"C:\\Windows\\win.ini", "C:\\game\\files\\CWindowswin.ini"},
      {"/etc/passwd", "C:\\game\\files\\etc\\passwd"},
      {"....//.../x", "C:\\game\\files\\x"},
      {"a//b/", "C:\\game\\files\\a\\b"},
      {"", "C:\\game\\files"},
  };
  // Streaming the input name makes a failure say which case broke.
  for (const auto& [name, cleaned] : cases) EXPECT_EQ(CleanScriptFileName(name), cleaned) << name;
}

TEST(ScriptFiles, CopyIntoProjectCopiesOnlyWhatLiesOutside) {
  test::TempDir dir;
  std::string project = ToKernelPath(dir.Path() + "/game");
  fs::create_directories(dir.Path() + "/game/images");
  SetBaseDirectory(project);
  dir.Write("game/images/in.png", "inside");
  std::string inside = ToKernelPath(dir.Path() + "/game/images/in.png");
  // A file already below the project comes back as the same path.
  EXPECT_EQ(CopyIntoProject(inside), inside);

  dir.Write("elsewhere/pic.png", "picture");
  dir.Write("game/pic.png", "older picture");
  std::optional<std::string> copy = CopyIntoProject(ToKernelPath(dir.Path() + "/elsewhere/pic.png"));
  ASSERT_TRUE(copy);
  // The copy lands directly in the project folder under the source's own file name, not in a
  // subfolder.
  EXPECT_EQ(*copy, project + "\\pic.png");
  std::ifstream in(dir.Path() + "/game/pic.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture");

  // A missing source gives no value and leaves no file of its name in the project.
  EXPECT_FALSE(CopyIntoProject(ToKernelPath(dir.Path() + "/elsewhere/missing.png")));
  EXPECT_FALSE(fs::exists(dir.Path() + "/game/missing.png"));
}

}  // namespace
}  // namespace vorda
