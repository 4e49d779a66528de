// Settings the player remembers for the user: written into "Kernel\Cookies.ini"
// of the writable folder, only their own lines changed, and read back first
// when that folder is not the program folder.
#include "resources/settings.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "resources/paths.h"
#include "support/temp_dir.h"

namespace vorda {
namespace {

std::string ReadFile(const std::string& path) { return platform::ReadWholeFile(path).value_or("(missing)"); }

// Program and writable folder for one test, restored afterwards.
class SavedSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedProgram_ = ProgramFolder();
    savedWritable_ = WritableFolder();
  }
  void TearDown() override {
    SetProgramFolder(savedProgram_);
    SetWritableFolder(savedWritable_);
    LoadSettingsFromText("");
  }
  void UseFolders(const test::TempDir& program, const test::TempDir& writable) {
    SetProgramFolder(ToKernelPath(program.Path()));
    SetWritableFolder(ToKernelPath(writable.Path()));
  }

 private:
  std::string savedProgram_, savedWritable_;
};

TEST_F(SavedSettingsTest, ReplacesOnlyItsOwnLinesKeepingTheFilesLineEnds) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"", "env:language=ja\r\n"},
      {"env:statusBar=1\r\nenv:LANGUAGE=en\r\nenv:SdDelay=40\r\n",
       "env:statusBar=1\r\nenv:SdDelay=40\r\nenv:language=ja\r\n"},
      {"env:language=en\nother line\nenv:language=fr", "other line\nenv:language=ja\n"},
      // A line that only starts like the name is another setting.
      {"env:languages=2\r\n", "env:languages=2\r\nenv:language=ja\r\n"},
  };
  for (const Case& c : cases) {
    test::TempDir folder;
    std::string file = folder.Write("kernel/cookies.ini", c.before);
    UseFolders(folder, folder);
    LoadSettings();
    std::string failure;
    ASSERT_TRUE(SaveSetting("language", "ja", &failure)) << failure;
    // Into the file as it is spelled on the disk, not a second one.
    EXPECT_EQ(ReadFile(file), c.after) << c.before;
    EXPECT_EQ(GetSetting("language"), "ja");
    LoadSettings();
    EXPECT_EQ(GetSetting("language"), "ja") << c.before;
  }
}

TEST_F(SavedSettingsTest, TheUsersFileElsewhereIsMadeAndWinsOverTheProgramFolders) {
  test::TempDir program, writable;
  program.Write("Kernel/Cookies.ini", "env:language=en\r\nenv:statusBar=0\r\n");
  UseFolders(program, writable);
  ASSERT_TRUE(SaveSetting("language", "ja"));
  EXPECT_EQ(ReadFile(writable.Path() + "/Kernel/Cookies.ini"), "env:language=ja\r\n");
  // The program folder's file is left alone.
  EXPECT_EQ(ReadFile(program.Path() + "/Kernel/Cookies.ini"), "env:language=en\r\nenv:statusBar=0\r\n");
  LoadSettings();
  EXPECT_EQ(GetSetting("language"), "ja");
  EXPECT_EQ(GetSetting("statusBar"), "0");
}

TEST_F(SavedSettingsTest, AFileThatCannotBeWrittenIsReportedAndTheSettingHoldsForTheRun) {
  test::TempDir program;
  // The writable folder is a file, so nothing can be made inside it.
  std::string notAFolder = program.Write("plain", "");
  SetProgramFolder(ToKernelPath(program.Path()));
  SetWritableFolder(ToKernelPath(notAFolder));
  std::string failure;
  EXPECT_FALSE(SaveSetting("language", "ja", &failure));
  EXPECT_NE(failure.find("Cookies.ini"), std::string::npos) << failure;
  EXPECT_EQ(GetSetting("language"), "ja");
}

}  // namespace
}  // namespace vorda
