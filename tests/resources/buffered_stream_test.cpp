// The buffered streams under the files scripts touch: reading across the
// buffer's refills to the very end, writing more than a buffer, and a
// writer that replaces its file whole or leaves it as it was.
#include "resources/buffered_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Pattern(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 31 % 251);
  return bytes;
}

// Only the file itself: no new file left beside it.
size_t EntriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(BufferedStreams, ReadingYieldsEveryByteAcrossRefillsAndThenTheEnd) {
  test::TempDir dir;
  for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(8192), size_t(9000)}) {
    std::string bytes = Pattern(size);
    TFileReader reader(dir.Write("in.bin", bytes));
    ASSERT_TRUE(reader.IsOpen());
    std::string read;
    // In uneven pieces, so that pieces straddle the buffer's end.
    char piece[1000];
    for (size_t n = reader.Read(piece, 999); n > 0; n = reader.Read(piece, 999)) read.append(piece, n);
    EXPECT_EQ(read, bytes) << size;
    EXPECT_TRUE(reader.AtEnd()) << size;
    EXPECT_EQ(reader.ReadByte(), -1) << size;
    EXPECT_EQ(reader.Read(piece, 10), 0u) << size;
  }
}

TEST(BufferedStreams, AtEndIsFalseWhileABytePasses) {
  test::TempDir dir;
  TFileReader reader(dir.Write("in.bin", Pattern(4097)));
  for (int i = 0; i < 4096; ++i) reader.ReadByte();
  EXPECT_FALSE(reader.AtEnd());  // the last byte is only in the next fill
  EXPECT_EQ(reader.ReadByte(), static_cast<unsigned char>(Pattern(4097)[4096]));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(BufferedStreams, AMissingFileReadsNothing) {
  test::TempDir dir;
  TFileReader reader(dir.Path() + "/missing");
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadByte(), -1);
}

TEST(BufferedStreams, AWriterReplacesTheFileWholeOnClose) {
  test::TempDir dir;
  std::string target = dir.Write("out.bin", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string bytes = Pattern(10000);
  TFileWriter writer(target);
  ASSERT_TRUE(writer.IsOpen());
  writer.Write(bytes.substr(0, 4096));
  writer.Write(bytes.substr(4096));
  EXPECT_EQ(Content(target), "old");  // nothing in place before Close
  writer.Close();
  EXPECT_TRUE(writer.Replaced());
  EXPECT_EQ(Content(target), bytes);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(BufferedStreams, AWriterFreedWithoutCloseLeavesTheOldFile) {
  test::TempDir dir;
  std::string target = dir.Write("card.dat", "previous save");
  {
    TFileWriter writer(target);
    writer.Write(Pattern(5000));  // more than a buffer: some of it on disk
  }
  EXPECT_EQ(Content(target), "previous save");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(BufferedStreams, AWriterThatCannotReplaceLeavesWhatIsThere) {
  test::TempDir dir;
  // The rename fails: the target is a folder that holds something.
  dir.Write("target/inside.txt", "kept");
  TFileWriter writer(dir.Path() + "/target");
  ASSERT_TRUE(writer.IsOpen());
  writer.Write("new");
  writer.Close();
  EXPECT_FALSE(writer.Replaced());
  EXPECT_EQ(Content(dir.Path() + "/target/inside.txt"), "kept");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  // A folder that does not exist cannot be written at all.
  TFileWriter nowhere(dir.Path() + "/missing/out.txt");
  EXPECT_FALSE(nowhere.IsOpen());
  nowhere.Write("x");
  nowhere.Close();
  EXPECT_FALSE(nowhere.Replaced());
  EXPECT_FALSE(fs::exists(dir.Path() + "/missing"));
}

TEST(BufferedStreams, AWriterReplacesALinkItselfNotWhereItLeads) {
  test::TempDir dir;
  std::string outside = dir.Write("outside.txt", "outside");
  fs::create_directories(dir.Path() + "/files");
  fs::create_symlink(outside, dir.Path() + "/files/link");
  TFileWriter writer(dir.Path() + "/files/link");
  writer.Write("inside");
  writer.Close();
  EXPECT_EQ(Content(outside), "outside");
  EXPECT_FALSE(fs::is_symlink(dir.Path() + "/files/link"));
  EXPECT_EQ(Content(dir.Path() + "/files/link"), "inside");
}

}  // namespace
}  // namespace vorda
