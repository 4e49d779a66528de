/*
 * Checks KernelPath, which holds paths in a backslash-separated kernel form. Its three ways of
 * making a path (Named, FromNative, FromKernel) are tested, along with how a message shows the
 * path, whether it counts as absolute, resolution against a folder, comparison, and conversion
 * back to a real file on disk. Resolution feeds Native(), so the last test makes a path with
 * ResolvedAgainst before asking where it is on disk.
 */
#include "platform/kernel_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace vorda::platform {
namespace {

// What each edge makes of a path: the kernel form held, and how a message
// shows it.
TEST(KernelPath, EachEdgeMakesTheKernelForm) {
  struct Case {
    std::string made, given, kernel, shown;
    bool absolute;
  };
  // Named accepts slashes, backslashes or a mix of them, and all three give one kernel form. A
  // drive letter or a leading slash makes the path absolute, and an empty name stays empty and
  // relative. FromKernel keeps its backslashes, and Shown turns them into forward slashes.
  const Case cases[] = {
      {"Named", "../far/far.cmml", "..\\far\\far.cmml", "../far/far.cmml", false},
      {"Named", "..\\far\\far.cmml", "..\\far\\far.cmml", "../far/far.cmml", false},
      {"Named", "..\\far/far.cmml", "..\\far\\far.cmml", "../far/far.cmml", false},
      {"Named", "/home/u/game/stage.cmml", "\\home\\u\\game\\stage.cmml", "/home/u/game/stage.cmml", true},
      {"Named", "C:/game/stage.cmml", "C:\\game\\stage.cmml", "C:/game/stage.cmml", true},
      {"Named", "", "", "", false},
      {"FromNative", "/home/u/game", "\\home\\u\\game", "/home/u/game", true},
      {"FromNative", "Usr/p.cmml", "Usr\\p.cmml", "Usr/p.cmml", false},
      {"FromKernel", "C:\\a\\b.txt", "C:\\a\\b.txt", "C:/a/b.txt", true},
  };
  for (const Case& c : cases) {
    KernelPath path = c.made == "Named"        ? KernelPath::Named(c.given)
                      : c.made == "FromNative" ? KernelPath::FromNative(c.given)
                                               : KernelPath::FromKernel(c.given);
    EXPECT_EQ(path.Text(), c.kernel) << c.made << "(" << c.given << ")";
    EXPECT_EQ(path.Shown(), c.shown) << c.made << "(" << c.given << ")";
    EXPECT_EQ(path.IsAbsolute(), c.absolute) << c.made << "(" << c.given << ")";
  }
}

TEST(KernelPath, NamesResolveAgainstAFolderWhateverTheirSeparators) {
  const KernelPath base = KernelPath::FromNative("/home/u/here");
  struct Case {
    std::string named, resolved;
  } cases[] = {
      {"../far/far.cmml", "\\home\\u\\far\\far.cmml"},
      {"..\\far\\far.cmml", "\\home\\u\\far\\far.cmml"},
      {".\\shots/../shots\\x.png", "\\home\\u\\here\\shots\\x.png"},
      {"/tmp/x.png", "\\tmp\\x.png"},
  };
  // Resolution folds "." and "..": ".\shots/../shots\x.png" under /home/u/here leaves
  // here\shots\x.png. An absolute name such as /tmp/x.png ignores the base.
  for (const Case& c : cases)
    EXPECT_EQ(KernelPath::Named(c.named).ResolvedAgainst(base).Text(), c.resolved) << c.named;
}

TEST(KernelPath, PathsCompareIgnoringCaseAndATrailingBackslash) {
  EXPECT_EQ(KernelPath::Named("C:/Game/Stage.CMML"), KernelPath::FromKernel("c:\\game\\stage.cmml"));
  // A trailing separator does not matter, but a path is still not equal to one of its own
  // subpaths.
  EXPECT_EQ(KernelPath::Named("/home/u/"), KernelPath::FromNative("/home/u"));
  EXPECT_FALSE(KernelPath::Named("/home/u/a") == KernelPath::Named("/home/u/b"));
  EXPECT_FALSE(KernelPath::Named("/home/u") == KernelPath::Named("/home/u/a"));
}

// Native() is for opening: the file as it is on disk, found ignoring case;
// a file to be made keeps its spelling below the folders that exist.
TEST(KernelPath, NativeFindsTheFileAsItIsOnDisk) {
  test::TempDir dir;
  const std::string real = dir.Write("Game/Stage.cmml", "x");
  const KernelPath folder = KernelPath::FromNative(dir.Path());
  // The lookup is done on disk: "game\STAGE.cmml" comes back as the real "Game/Stage.cmml".
  EXPECT_EQ(KernelPath::Named("game\\STAGE.cmml").ResolvedAgainst(folder).Native(), real);
  // The existing folder is respelled as "Game", while the missing "shots/x.png" keeps its
  // spelling.
  EXPECT_EQ(KernelPath::Named("GAME/shots/x.png").ResolvedAgainst(folder).Native(), dir.Path() + "/Game/shots/x.png");
  // A default-constructed path gives an empty native path.
  EXPECT_EQ(KernelPath().Native(), "");
}

}  // namespace
}  // namespace vorda::platform
