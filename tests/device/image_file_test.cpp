// Image files: BMPs of every depth and compression and PNGs of every colour
// type, bit depth and interlacing (tests/data/images, written byte by byte
// by make_image_fixtures.py) load to their pictures as 0x00RRGGBB; cut,
// damaged and foreign files give an error text and no image; saving writes
// files that load back the same.
#include "device/image_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

using device::Image;
using device::LoadImageBytes;
using device::LoadImageFile;

// Every fixture shows a picture of 9 by 10 pixels.
constexpr int32_t kWidth = 9, kHeight = 10;

// The fixture folder is found through the VORDA_TEST_DATA environment variable.
std::string ImagesFolder() { return std::string(std::getenv("VORDA_TEST_DATA")) + "/images/"; }

// The picture every fixture shows, as make_image_fixtures.py draws it.
uint32_t Colour(int32_t i) {
  // Packs three channels as 0x00RRGGBB. For i = 1: red 48, green 98, blue 253, giving 0x3062FD.
  return uint32_t((37 * i + 11) % 256) << 16 | uint32_t((91 * i + 7) % 256) << 8 | uint32_t((53 * i + 200) % 256);
}
// The palette or grey index at a pixel. For x = 2, y = 3 with 16 entries: (10 + 9 + 6) % 16 = 9.
int32_t Index(int32_t x, int32_t y, int32_t entries) { return (5 * x + 3 * y + x * y) % entries; }

enum class Picture { Colours, Palette, Greys, Colours555, Colours565 };

// Channels cut to `bits` bits and widened again to the full range: the
// largest value becomes 255, the others are scaled and rounded to nearest.
uint32_t Widen(uint32_t channel, int bits) {
  // For 200 kept to 5 bits: 200 >> 3 = 25, then (25 * 255 + 15) / 31 = 206. Kept to 6 bits it
  // gives 202.
  const uint32_t largest = (1u << bits) - 1;
  return ((channel >> (8 - bits)) * 255 + largest / 2) / largest;
}

uint32_t Expected(Picture picture, int32_t entries, int32_t x, int32_t y) {
  switch (picture) {
    case Picture::Colours:
      return Colour(x + kWidth * y);
    case Picture::Palette:
      return Colour(Index(x, y, entries));
    case Picture::Greys:
      // Grey index scaled to 0..255 and copied into all three channels. With 2 levels, index 1
      // gives 0xFFFFFF. The 16-bit grey fixtures also list 256 entries, so they are compared at
      // 8-bit precision.
      return uint32_t(Index(x, y, entries) * 255 / (entries - 1)) * 0x010101;
    case Picture::Colours555:
    case Picture::Colours565: {
      const uint32_t c = Colour(x + kWidth * y);
      // Only the 565 layout has a sixth green bit; red and blue always keep five.
      const int greenBits = picture == Picture::Colours565 ? 6 : 5;
      return Widen(c >> 16, 5) << 16 | Widen((c >> 8) & 0xFF, greenBits) << 8 | Widen(c & 0xFF, 5);
    }
  }
  // Reached only for a value outside the enumeration.
  return 0;
}

struct Fixture {
  std::string file;
  Picture picture;
  // Zero for the direct-colour pictures, which never read it.
  int32_t entries = 0;  // palette entries or grey levels
};

// Every PNG comes plain and interlaced (NAME.png, NAME_interlaced.png).
std::vector<Fixture> AllFixtures() {
  // BMPs and PNGs that come in a single form, listed by full file name.
  std::vector<Fixture> fixtures = {
      {"bmp_1bit.bmp", Picture::Palette, 2},
      {"bmp_4bit.bmp", Picture::Palette, 16},
      {"bmp_4bit_rle.bmp", Picture::Palette, 16},
      {"bmp_8bit.bmp", Picture::Palette, 256},
      {"bmp_8bit_rle.bmp", Picture::Palette, 256},
      {"bmp_8bit_core.bmp", Picture::Palette, 256},
      {"bmp_16bit_555.bmp", Picture::Colours555},
      {"bmp_16bit_565.bmp", Picture::Colours565},
      {"bmp_24bit.bmp", Picture::Colours},
      {"bmp_24bit_top_down.bmp", Picture::Colours},
      {"bmp_24bit_core.bmp", Picture::Colours},
      {"bmp_32bit.bmp", Picture::Colours},
      {"bmp_32bit_fields.bmp", Picture::Colours},
      {"png_palette_4_transparent.png", Picture::Palette, 16},
      {"png_rgb_8_transparent.png", Picture::Colours},
  };
  const std::vector<Fixture> pngs = {
      {"png_grey_1", Picture::Greys, 2},          {"png_grey_2", Picture::Greys, 4},
      {"png_grey_4", Picture::Greys, 16},         {"png_grey_8", Picture::Greys, 256},
      {"png_grey_16", Picture::Greys, 256},       {"png_grey_alpha_8", Picture::Greys, 256},
      {"png_grey_alpha_16", Picture::Greys, 256}, {"png_palette_1", Picture::Palette, 2},
      {"png_palette_2", Picture::Palette, 4},     {"png_palette_4", Picture::Palette, 16},
      {"png_palette_8", Picture::Palette, 256},   {"png_rgb_8", Picture::Colours},
      {"png_rgb_16", Picture::Colours},           {"png_rgba_8", Picture::Colours},
      {"png_rgba_16", Picture::Colours},
  };
  // Adds each PNG base name twice, so the 15 bases give 30 files and 45 fixtures in all.
  for (const Fixture& png : pngs)
    for (const char* suffix : {".png", "_interlaced.png"})
      fixtures.push_back({png.file + suffix, png.picture, png.entries});
  return fixtures;
}

// Built once when the program starts and shared by the tests below.
const std::vector<Fixture> kFixtures = AllFixtures();

void ExpectPicture(const Image& image, const Fixture& f) {
  // These assertions return before the pixel loop could index past a short buffer.
  ASSERT_EQ(image.width, kWidth) << f.file;
  ASSERT_EQ(image.height, kHeight) << f.file;
  ASSERT_EQ(image.pixels.size(), size_t(kWidth * kHeight)) << f.file;
  int32_t wrong = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t expected = Expected(f.picture, f.entries, x, y);
      // Pixels are top row first, x fastest, whatever row order the file stores (see the top-down
      // BMP).
      const uint32_t got = image.pixels[size_t(y * kWidth + x)];
      // Every mismatch is counted, but only the first three are printed, to keep the output short.
      if (got != expected && ++wrong <= 3)
        ADD_FAILURE() << f.file << " (" << x << ", " << y << "): " << std::hex << got << " instead of " << expected;
    }
  EXPECT_EQ(wrong, 0) << f.file;
}

TEST(ImageFile, EveryDepthAndColourTypeLoadsToItsPicture) {
  for (const Fixture& f : kFixtures) {
    std::string error;
    const auto image = LoadImageFile(ImagesFolder() + f.file, &error);
    ASSERT_TRUE(image) << f.file << ": " << error;
    ExpectPicture(*image, f);
  }
}

TEST(ImageFile, TheKindIsToldByTheContentNotTheName) {
  TempDir dir;
  // A PNG saved under a .bmp name must still decode as a PNG.
  const auto png = platform::ReadWholeFile(ImagesFolder() + "png_rgb_8.png");
  ASSERT_TRUE(png);
  const auto image = LoadImageFile(dir.Write("sheet.bmp", *png));
  ASSERT_TRUE(image);
  ExpectPicture(*image, {"png_rgb_8.png as sheet.bmp", Picture::Colours});
}

// Every fixture cut at many lengths, from nothing to one byte short.
TEST(ImageFile, CutFilesGiveAnErrorAndNoImage) {
  for (const Fixture& f : kFixtures) {
    const auto bytes = platform::ReadWholeFile(ImagesFolder() + f.file);
    ASSERT_TRUE(bytes) << f.file;
    const size_t size = bytes->size();
    for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(8), size_t(20), size_t(30), size_t(54), size / 3,
                          size / 2, size - 16, size - 1}) {
      // Skips lengths at or past the full size. This covers small files, and also size - 16
      // wrapping to a huge value when a file is under 16 bytes.
      if (length >= size) continue;
      // An exact copy of the cut, so that reading past it is caught.
      const std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(length));
      std::string error;
      const auto image = LoadImageBytes(cut.data(), cut.size(), &error);
      EXPECT_FALSE(image) << f.file << " cut to " << length << " bytes";
      EXPECT_FALSE(error.empty()) << f.file << " cut to " << length << " bytes";
    }
  }
}

std::string LittleEndian32(uint32_t v) {
  // Lowest byte first; 54 becomes 36 00 00 00.
  return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// A BMP header (24 bits) claiming the given size, followed by `tail`.
std::string BmpClaiming(int32_t width, int32_t height, const std::string& tail) {
  // A 14-byte file header ("BM", file size, reserved, pixel offset 54) and a 40-byte info header:
  // size, width, height, 1 plane and 24 bits per pixel, then 24 zero bytes for the remaining
  // fields. Width and height pass through uint32_t, so negative values keep their two's-complement
  // bits.
  return "BM" + LittleEndian32(54 + uint32_t(tail.size())) + LittleEndian32(0) + LittleEndian32(54) +
         LittleEndian32(40) + LittleEndian32(uint32_t(width)) + LittleEndian32(uint32_t(height)) +
         std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') + tail;
}

TEST(ImageFile, DamagedAndForeignFilesGiveAnError) {
  auto png = *platform::ReadWholeFile(ImagesFolder() + "png_rgb_8.png");
  std::string badCrc = png;
  badCrc[40] = char(badCrc[40] ^ 0x55);  // inside the compressed pixels
  std::string badPalette = *platform::ReadWholeFile(ImagesFolder() + "bmp_4bit_rle.bmp");
  badPalette[10] = char(0xF0);  // pixels said to start far past the end
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Beyond files that are empty or of another kind, the size cases claim sizes that 64 bytes
  // cannot hold, a height with no positive counterpart in int32, nothing at all, and a negative
  // width.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "hello, this is not a picture"},
      {"JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + std::string(100, '\0')},
      {"BM and nothing", "BM"},
      {"BM and noise", "BM" + std::string(200, '\x7F')},
      {"PNG signature and noise", png.substr(0, 8) + std::string(200, '\x7F')},
      {"PNG with a damaged chunk", badCrc},
      {"BMP whose pixels lie past the end", badPalette},
      {"BMP claiming 100000 x 100000", BmpClaiming(100000, 100000, std::string(64, '\0'))},
      {"BMP claiming 1 x INT32_MIN", BmpClaiming(1, INT32_MIN, std::string(64, '\0'))},
      {"BMP claiming 0 x 0", BmpClaiming(0, 0, "")},
      {"BMP claiming -5 x 3", BmpClaiming(-5, 3, std::string(64, '\0'))},
  };
  for (const Case& c : cases) {
    std::string error;
    // An exact-size copy, as with the cut files.
    const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_FALSE(LoadImageBytes(bytes.data(), bytes.size(), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ImageFile, MissingFilesAndFoldersGiveAnErrorNamingThem) {
  TempDir dir;
  // A file that does not exist and a path that is a folder both fail, and the error must contain
  // the path.
  for (const std::string& path : {dir.Path() + "/no such.png", dir.Path()}) {
    std::string error;
    EXPECT_FALSE(LoadImageFile(path, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(ImageFile, SavedFilesLoadBackTheSame) {
  TempDir dir;
  Image image;
  image.width = 5;
  image.height = 3;
  // Pixels Colour(0) to Colour(14) fill the 5 by 3 image row by row.
  for (int32_t i = 0; i < 15; ++i) image.pixels.push_back(Colour(i));
  // The upper-case .BMP extension must still select BMP saving. Exact equality after reloading
  // means both formats keep the full eight bits per channel.
  for (const char* name : {"saved.png", "saved.BMP"}) {
    std::string error;
    ASSERT_TRUE(device::SaveImageFile(image, dir.Path() + "/" + name, &error)) << name << ": " << error;
    const auto loaded = LoadImageFile(dir.Path() + "/" + name, &error);
    ASSERT_TRUE(loaded) << name << ": " << error;
    EXPECT_EQ(loaded->width, 5) << name;
    EXPECT_EQ(loaded->height, 3) << name;
    EXPECT_EQ(loaded->pixels, image.pixels) << name;
  }
}

TEST(ImageFile, SavingRefusesUnknownKindsAndEmptyImages) {
  TempDir dir;
  Image image;
  image.width = 1;
  image.height = 1;
  image.pixels = {0x102030};
  std::string error;
  // An extension the saver does not write is refused with an error.
  EXPECT_FALSE(device::SaveImageFile(image, dir.Path() + "/picture.gif", &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // A default Image with no pixels is refused too.
  EXPECT_FALSE(device::SaveImageFile(Image{}, dir.Path() + "/empty.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorda::test
