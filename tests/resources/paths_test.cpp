/*
 * Tests the kernel path helpers, which work on backslash-separated paths rooted at a drive letter
 * or a leading backslash, and their conversion to and from native paths, then the settings kept in
 * the program folder's cookies file, and folder listing with masks. Most tests are tables of cases
 * picked by operation name, and each failure message names the operation and its arguments. Tests
 * that need a program folder set it through ProgramFolderScope, so the global is put back when the
 * test ends. Files on disk come from a TempDir.
 */
#include "resources/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "resources/directory.h"
#include "resources/settings.h"
#include "support/temp_dir.h"

namespace vorda {
namespace {

// Sets the program folder for one test and puts the previous one back.
class ProgramFolderScope {
 public:
  // saved_ is read in the initializer, before SetProgramFolder runs, so the destructor restores
  // whatever was in force at construction; nested scopes unwind in reverse order.
  explicit ProgramFolderScope(const std::string& kernelPath) : saved_(ProgramFolder()) {
    SetProgramFolder(kernelPath);
  }
  ~ProgramFolderScope() { SetProgramFolder(saved_); }

 private:
  std::string saved_;
};

// Resolve drops one folder per "..": "..\\x" against "C:\\a\\b" gives "C:\\a\\x". Extra ".." steps
// stop at the root, an absolute or UNC first argument is returned as it is, and an empty base
// gives "". MakeRelative compares case-insensitively, returns its first argument unchanged for
// another drive or a relative input, and gives "" for the folder itself.
TEST(KernelPaths, StringOperations) {
  struct Case {
    std::string operation, a, b, expected;
  };
  const Case cases[] = {
      {"Resolve", "..\\x", "C:\\a\\b", "C:\\a\\x"},
      {"Resolve", "x", "C:\\a\\", "C:\\a\\x"},
      {"Resolve", ".\\x\\.\\y.txt", "C:\\a", "C:\\a\\x\\y.txt"},
      {"Resolve", "x\\", "C:\\a", "C:\\a\\x"},
      {"Resolve", "\\\\server\\share\\f", "C:\\a", "\\\\server\\share\\f"},
      {"Resolve", "D:\\y", "C:\\a", "D:\\y"},
      {"Resolve", "x", "", ""},
      {"Resolve", "..\\..\\..\\x", "\\home\\u", "\\x"},
      {"MakeRelative", "C:\\a\\b\\c.txt", "C:\\a\\d", "..\\b\\c.txt"},
      {"MakeRelative", "C:\\a\\b\\c.txt", "D:\\x", "C:\\a\\b\\c.txt"},
      {"MakeRelative", "C:\\A\\B\\c.txt", "c:\\a\\", "B\\c.txt"},
      {"MakeRelative", "C:\\a\\b", "C:\\a\\b\\", ""},
      {"MakeRelative", "C:\\a", "C:\\a\\b\\c", "..\\..\\"},
      {"MakeRelative", "x\\y", "C:\\a", "x\\y"},
      {"MakeRelative", "\\home\\u\\g\\p.cmml", "\\home\\u\\h", "..\\g\\p.cmml"},
      {"MakeRelative", "\\home\\u", "", "\\home\\u"},
      {"ParentDir", "C:\\a", "", "C:"},
      {"ParentDir", "C:", "", ""},
      {"ParentDir", "C:\\a\\b\\", "", "C:\\a"},
      {"ParentDir", "\\home", "", ""},
      {"StripSlash", "C:\\a\\\\", "", "C:\\a\\"},
      {"StripSlash", "", "", ""},
      {"BaseName", "C:\\a.d\\b.tar.gz", "", "b.tar"},
      {"BaseName", "C:\\a.d\\b", "", "b"},
      {"BaseName", "p.cmml", "", "p"},
      {"CommonDir", "C:\\a\\b\\c", "C:\\a\\d", "C:\\a"},
      {"CommonDir", "C:\\a\\b", "c:\\A", "c:\\A"},
      {"CommonDir", "C:\\a", "C:\\a\\b", "C:\\a"},
      {"CommonDir", "C:\\a", "D:\\a", ""},
      {"CommonDir", "", "C:\\a", ""},
      {"CommonDir", "C:\\a", "", ""},
  };
  // Each row runs only the helper named by operation; the one-argument helpers ignore b.
  for (const Case& c : cases) {
    std::string actual;
    if (c.operation == "Resolve") actual = Resolve(c.a, c.b);
    if (c.operation == "MakeRelative") actual = MakeRelative(c.a, c.b);
    if (c.operation == "ParentDir") actual = ParentDir(c.a);
    if (c.operation == "StripSlash") actual = StripSlash(c.a);
    if (c.operation == "BaseName") actual = BaseName(c.a);
    if (c.operation == "CommonDir") actual = CommonDir(c.a, c.b);
    EXPECT_EQ(actual, c.expected) << c.operation << "(" << c.a << ", " << c.b << ")";
  }
}

// IsAbsolute accepts a letter, a colon and a backslash, or a leading backslash, so "C:a" and
// "1:\\a" are relative. IsInside compares whole components ignoring case: "C:\\AB" is not inside
// "C:\\a", a folder is inside itself whatever its trailing slash, and an empty folder holds
// nothing.
TEST(KernelPaths, Predicates) {
  struct Case {
    std::string operation, a, b;
    bool expected;
  };
  const Case cases[] = {
      {"IsAbsolute", "C:\\a", "", true},
      {"IsAbsolute", "z:\\", "", true},
      {"IsAbsolute", "\\home\\u", "", true},
      {"IsAbsolute", "C:a", "", false},
      {"IsAbsolute", "1:\\a", "", false},
      {"IsAbsolute", "a\\b", "", false},
      {"IsAbsolute", "", "", false},
      {"IsInside", "C:\\AB", "C:\\a", false},
      {"IsInside", "C:\\A\\b", "c:\\a\\", true},
      {"IsInside", "C:\\a\\", "C:\\A", true},
      {"IsInside", "C:\\a", "C:\\a\\b", false},
      {"IsInside", "\\home\\u", "", false},
      {"SamePath", "C:\\A\\b\\", "c:\\a\\B", true},
      {"SamePath", "C:\\a\\b", "C:\\a\\c", false},
      {"StartsWith", "Kernel\\Modules", "kernel\\", true},
      {"StartsWith", "xkernel", "kernel", false},
      {"StartsWith", "ker", "kernel", false},
  };
  for (const Case& c : cases) {
    bool actual = false;
    if (c.operation == "IsAbsolute") actual = IsAbsolute(c.a);
    if (c.operation == "IsInside") actual = IsInside(c.a, c.b);
    if (c.operation == "SamePath") actual = SamePath(c.a, c.b);
    if (c.operation == "StartsWith") actual = StartsWith(c.a, c.b);
    EXPECT_EQ(actual, c.expected) << c.operation << "(" << c.a << ", " << c.b << ")";
  }
}

// A leading "/" becomes a leading backslash, which IsAbsolute accepts; under a root that does not
// exist, only the separators change.
TEST(KernelPaths, NativeFormsConvertBothWays) {
  EXPECT_EQ(ToKernelPath("/home/u/g"), "\\home\\u\\g");
  EXPECT_TRUE(IsAbsolute(ToKernelPath("/home/u/g")));
  EXPECT_EQ(ToKernelPath("Usr/p.cmml"), "Usr\\p.cmml");
  EXPECT_EQ(ToNativePath("\\no-such-root\\A\\b.txt"), "/no-such-root/A/b.txt");
  EXPECT_EQ(ToNativePath(""), "");
}

// Each component that exists is matched ignoring case and answered in its spelling on disk.
TEST(KernelPaths, FileSystemComponentsAreFoundIgnoringCase) {
  test::TempDir dir;
  std::string real = dir.Write("Kernel/Message.ini", "x");
  std::string kernelDir = ToKernelPath(dir.Path());
  EXPECT_EQ(ToNativePath(kernelDir + "\\kernel\\message.ini"), real);
  // A missing file keeps its spelling below the folders that exist.
  EXPECT_EQ(ToNativePath(kernelDir + "\\KERNEL\\New.txt"), dir.Path() + "/Kernel/New.txt");
}

// Links are followed, also those to something missing (a file written
// through one lands where it points) and chains of them; a loop of links
// lies nowhere.
TEST(KernelPaths, LiesWithinFollowsLinksEvenToMissingFiles) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  dir.Write("box/inside.txt", "x");
  dir.Write("out/outside.txt", "x");
  const fs::path box = fs::path(dir.Path()) / "box";
  fs::create_symlink(box / "inside.txt", box / "to_inside");
  fs::create_symlink(box / "missing.txt", box / "to_missing_inside");
  fs::create_symlink(fs::path(dir.Path()) / "out" / "outside.txt", box / "to_outside");
  fs::create_symlink(fs::path(dir.Path()) / "out" / "new.txt", box / "to_missing_outside");
  // chain is relative and points at another link, whose target is missing and outside, so the
  // answer needs both hops followed.
  fs::create_symlink("to_missing_outside", box / "chain");  // relative, to a link
  // loop_a and loop_b point at each other, so following them never reaches a file; the case
  // expects false.
  fs::create_symlink("loop_b", box / "loop_a");
  fs::create_symlink("loop_a", box / "loop_b");
  const std::string folder = ToKernelPath(box.string());
  struct Case {
    const char* name;
    bool within;
  } cases[] = {{"inside.txt", true},          {"new.txt", true},         {"to_inside", true},
               {"to_missing_inside", true},   {"to_outside", false},     {"to_missing_outside", false},
               {"chain", false},              {"loop_a", false},         {"..\\out\\outside.txt", false}};
  // new.txt does not exist yet but still counts as within, while "..\\out\\outside.txt" leaves the
  // folder by a ".." step with no link involved.
  for (const Case& c : cases) EXPECT_EQ(LiesWithin(folder + "\\" + c.name, folder), c.within) << c.name;
}

TEST(KernelPaths, MakeDirsCreatesEveryMissingFolderInsideExistingOnesIgnoringCase) {
  test::TempDir dir;
  dir.Write("Usr/keep.txt", "");
  std::string kernelDir = ToKernelPath(dir.Path());
  // The existing "Usr" is reused though the path spells it "usr", so only files, a and b are
  // created.
  EXPECT_TRUE(MakeDirs(kernelDir + "\\usr\\files\\a\\b"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/Usr/files/a/b"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/usr"));
  // A folder that already exists still answers true.
  EXPECT_TRUE(MakeDirs(kernelDir + "\\Usr"));  // already there
}

TEST(KernelPaths, TempFileForNamesAFileInTheTemporaryFolder) {
  test::TempDir dir;
  ProgramFolderScope scope(ToKernelPath(dir.Path()));
  const std::string prog = ProgramFolder();
  // The name is the prefix followed by the path below the program folder with its backslashes and
  // dots dropped: "Usr\\p.cmml" becomes "Usrpcmml"; in the next case the hyphen and space are
  // dropped as well.
  EXPECT_EQ(TempFileFor(prog + "\\Usr\\p.cmml", "i127_"), prog + "\\Temp\\i127_Usrpcmml");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/Temp"));
  // A page beside the program folder: ".." becomes "@".
  EXPECT_EQ(TempFileFor(ParentDir(prog) + "\\other-dir\\my page.cmml", "i127_"),
            prog + "\\Temp\\i127_@otherdirmypagecmml");
}

TEST(KernelPaths, BaseDirectoryFollowsTheProgramFolderUntilSet) {
  // Only the program folder is restored by the scope; the base directory set below stays after the
  // test.
  ProgramFolderScope scope("C:\\prog");
  EXPECT_EQ(ProgramFolder(), "C:\\prog");
  SetBaseDirectory("C:\\prog\\Usr");
  EXPECT_EQ(BaseDirectory(), "C:\\prog\\Usr");
  // Relative names are resolved against the base directory, not the program folder.
  EXPECT_EQ(Resolve("images\\a.bmp", BaseDirectory()), "C:\\prog\\Usr\\images\\a.bmp");
}

TEST(Settings, ReadFromTheProgramsCookiesFile) {
  test::TempDir dir;
  // Lines carry an "env:" prefix and CRLF ends; the folder and file are found even though they are
  // spelled in a different case on disk.
  dir.Write("kernel/cookies.INI", "env:statusBar=1\r\nother line\r\nenv:SdDelay=40\r\nenv:STATUSBAR=0\r\n");
  ProgramFolderScope scope(ToKernelPath(dir.Path()));
  LoadSettings();
  EXPECT_EQ(GetSetting("statusbar"), "1");  // the first matching line, any case
  EXPECT_EQ(GetSetting("SdDelay"), "40");
  EXPECT_EQ(GetSetting("Sd"), "");           // the whole name must match
  EXPECT_EQ(GetSetting("missing"), "");
  // SettingLines keeps every line of the file, including the one that is not a setting.
  EXPECT_EQ(SettingLines().size(), 4u);

  // Both statusBar lines, whatever their case, are removed and one new line is appended at the
  // end, so four lines become three.
  SetSetting("statusBar", "2");
  EXPECT_EQ(GetSetting("statusBar"), "2");
  EXPECT_EQ(SettingLines(), (std::vector<std::string>{"other line", "env:SdDelay=40", "env:statusBar=2"}));

  // A program folder without the file has no settings.
  test::TempDir empty;
  // This scope is destroyed first, giving back the first temp folder, and then the outer scope
  // restores the original folder.
  ProgramFolderScope emptyScope(ToKernelPath(empty.Path()));
  // Loading again replaces the earlier lines rather than adding to them.
  LoadSettings();
  EXPECT_TRUE(SettingLines().empty());
  EXPECT_EQ(GetSetting("statusBar"), "");
}

TEST(Settings, ValuesMayHoldEqualsSigns) {
  // Lines ending in a bare LF are read too; a value runs from the first "=" to the line end, so
  // "a=b" survives whole and "empty=" answers the same "" as a missing name.
  LoadSettingsFromText("env:url=a=b\nenv:empty=\n");
  EXPECT_EQ(GetSetting("url"), "a=b");
  EXPECT_EQ(GetSetting("empty"), "");
  SetSetting("new", "x");
  EXPECT_EQ(GetSetting("NEW"), "x");
}

TEST(Directory, ListsMatchingFilesAndEveryFolder) {
  test::TempDir dir;
  dir.Write("modules/Alpha/Alpha.vordares", "");
  dir.Write("modules/beta/readme.txt", "");
  dir.Write("modules/one.VORDARES", "");
  dir.Write("modules/two.vordares.bak", "");
  dir.Write("modules/three.txt", "");
  std::string modules = ToKernelPath(dir.Path()) + "\\Modules";

  // The folder is spelled "Modules" but found as "modules". The extension is matched ignoring case
  // and only at the very end, so two.vordares.bak is left out, and files in subfolders are not
  // listed; folders are listed whatever the mask says.
  TDirectory listing(modules + "\\*.vordares");
  EXPECT_EQ(listing.Files(), std::vector<std::string>{"one.VORDARES"});
  std::vector<std::string> folders = listing.Folders();
  // The listing order is not fixed, so results are sorted before they are compared.
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"Alpha", "beta"}));

  std::vector<std::string> all = TDirectory(modules + "\\*.*").Files();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"one.VORDARES", "three.txt", "two.vordares.bak"}));

  // A folder that does not exist gives two empty lists rather than an error.
  TDirectory missing(modules + "\\nothing\\*.*");
  EXPECT_TRUE(missing.Files().empty());
  EXPECT_TRUE(missing.Folders().empty());
}

TEST(Directory, MasksMatchLikeFileNamePatterns) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // "?" takes exactly one character, case is ignored, "*abd" must retry past the first "ab" of
  // "abcabd", "*.*" also matches a name with no dot, and an empty mask matches nothing.
  const Case cases[] = {
      {"a.vordares", "*.vordares", true}, {"a.vordares.bak", "*.vordares", false},
      {"README", "*.*", true},            {"page1.cmml", "page?.CMML", true},
      {"page12.cmml", "page?.cmml", false}, {"abcabd", "*abd", true},
      {"x", "*", true},                   {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TDirectory::MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

}  // namespace
}  // namespace vorda
