/*
 * Checks the platform file helpers against a real temporary folder: lookups that ignore the case
 * of each path component, resolution that also keeps a missing tail as spelled, and reading a
 * whole file byte for byte.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorda::platform {
namespace {

TEST(FindPathIgnoringCase, FindsComponentsSpelledInAnotherCase) {
  test::TempDir dir;
  std::string real = dir.Write("Kernel/Message.ini", "x");
  // Every component is spelled in a different case from the disk, so a match proves that each
  // level is searched ignoring case.
  auto found = FindPathIgnoringCase(dir.Path() + "/kernel/message.INI");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, real);
}

TEST(FindPathIgnoringCase, MissingFileGivesNothing) {
  test::TempDir dir;
  dir.Write("Kernel/Message.ini", "x");
  EXPECT_FALSE(FindPathIgnoringCase(dir.Path() + "/kernel/other.ini").has_value());
  // An empty path finds nothing instead of naming some folder.
  EXPECT_FALSE(FindPathIgnoringCase("").has_value());
}

TEST(ResolvePathIgnoringCase, KeepsMissingTailAsSpelled) {
  test::TempDir dir;
  dir.Write("Usr/a.txt", "x");
  // Only the existing "Usr" is respelled as it is on disk; "New/File.txt" does not exist yet and
  // stays exactly as given.
  EXPECT_EQ(ResolvePathIgnoringCase(dir.Path() + "/usr/New/File.txt"), dir.Path() + "/Usr/New/File.txt");
}

TEST(ReadWholeFile, ReadsBytesExactly) {
  test::TempDir dir;
  // The NUL and the CRLF check that nothing stops at a zero byte or rewrites line ends.
  std::string bytes("a\0b\r\n", 5);
  auto path = dir.Write("f.bin", bytes);
  auto content = ReadWholeFile(path);
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(*content, bytes);
  EXPECT_FALSE(ReadWholeFile(dir.Path() + "/none").has_value());
}

}  // namespace
}  // namespace vorda::platform
