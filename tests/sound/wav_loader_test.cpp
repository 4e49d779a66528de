// Loading WAV files: finding the format and the data, converting to
// unsigned 8-bit mono at 44,100 Hz, and files that lie about themselves.
#include <gtest/gtest.h>

#include "sound/sound_test_support.h"
#include "sound/wav_loader.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

// Copies the loader's converted buffer so that it can be compared with a vector.
std::vector<uint8_t> SamplesOf(const TWavLoader& sound) {
  return std::vector<uint8_t>(sound.Samples(), sound.Samples() + sound.SampleCount());
}

struct ConversionCase {
  const char* what;
  std::string file;
  std::vector<uint8_t> samples;
};

TEST(WavLoader, ConvertsToEightBitMonoAt44100) {
  const std::vector<uint8_t> three = {10, 128, 250};
  // The repeat count is 44,100 divided by the rate in whole numbers: 22,050 gives 2, 11,025 gives
  // 4, 32,000 gives 1, 8,000 gives 5 (from 5.5) and 48,000 gives 0. A 16-bit sample becomes its
  // signed high byte plus 128. For example, −257 is 0xFEFF, whose high byte −2 gives 126, and 256
  // gives 1 + 128 = 129. The three bytes of the last case hold one whole frame, 0x0100, and one
  // stray byte.
  const ConversionCase cases[] = {
      {"44,100 Hz 8-bit stays as it is", WavFile(44100, 8, 1, three), {10, 128, 250}},
      {"22,050 Hz doubles every sample", WavFile(22050, 8, 1, three), {10, 10, 128, 128, 250, 250}},
      {"11,025 Hz repeats each four times", WavFile(11025, 8, 1, {7, 200}), {7, 7, 7, 7, 200, 200, 200, 200}},
      {"32 kHz plays at factor 1", WavFile(32000, 8, 1, three), {10, 128, 250}},
      {"8 kHz repeats each five times", WavFile(8000, 8, 1, {1}), {1, 1, 1, 1, 1}},
      {"48 kHz gives no samples", WavFile(48000, 8, 1, three), {}},
      {"16-bit keeps the high byte, rounded down, on the zero line",
       WavFile(44100, 16, 1, Pcm16({0, 255, 256, -1, -256, -257, 32767, -32768})),
       {128, 128, 129, 127, 127, 126, 255, 0}},
      {"stereo keeps the first channel", WavFile(44100, 8, 2, {1, 2, 3, 4, 5, 6}), {1, 3, 5}},
      {"16-bit stereo keeps the first channel", WavFile(44100, 16, 2, Pcm16({512, -512, -1024, 1024})),
       {130, 124}},
      {"a last frame cut short is not read", WavFile(44100, 16, 1, {0x00, 0x01, 0x00}), {129}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    TWavLoader sound = TWavLoader::FromBytes(c.file);
    EXPECT_TRUE(sound.Loaded());
    EXPECT_EQ(SamplesOf(sound), c.samples);
  }
}

TEST(WavLoader, ReadsTheFormatFieldsAfterTheMark) {
  TWavLoader sound = TWavLoader::FromBytes(WavFile(22050, 16, 2, Pcm16({1, 2})));
  EXPECT_EQ(sound.Format().chunkSize, 16u);
  EXPECT_EQ(sound.Format().formatTag, 1);
  EXPECT_EQ(sound.Format().channels, 2);
  EXPECT_EQ(sound.Format().sampleRate, 22050u);
  // 22,050 frames × 2 channels × 2 bytes = 88,200 bytes a second, and a block of 4 bytes.
  EXPECT_EQ(sound.Format().byteRate, 88200u);
  EXPECT_EQ(sound.Format().blockAlign, 4);
  EXPECT_EQ(sound.Format().bitsPerSample, 16);
}

TEST(WavLoader, DataRunsToTheEndOfTheFileWhateverItsChunkSays) {
  std::string file = WavFile(44100, 8, 1, {1, 2});
  file += std::string("\x03\x04", 2);  // bytes past the chunk's stated size
  EXPECT_EQ(SamplesOf(TWavLoader::FromBytes(file)), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(WavLoader, AFileWithoutDataIsSilent) {
  std::string file = WavFile(44100, 8, 1, {1, 2});
  // Cutting the file at "data" leaves a valid format header with no data chunk. That is reported
  // as NoData, not as NotWav.
  file.erase(file.find("data"));
  TWavLoader sound = TWavLoader::FromBytes(file);
  EXPECT_TRUE(sound.NoData());
  EXPECT_FALSE(sound.NotWav());
  EXPECT_FALSE(sound.Loaded());
  EXPECT_EQ(sound.SampleCount(), 0);
}

TEST(WavLoader, ATextWithoutTheFormatMarkIsNotWav) {
  // The mark must be all of "WAVEfmt ", trailing space included. Neither "WAVEfmt" without it nor
  // "WAVEfmx " matches.
  const std::string files[] = {"", "RIFF", "hello world data", "WAVEfmt", std::string("RIFF\0\0\0\0WAVEfmx ", 16)};
  for (const std::string& file : files) {
    TWavLoader sound = TWavLoader::FromBytes(file);
    EXPECT_TRUE(sound.NotWav()) << file;
    EXPECT_EQ(sound.SampleCount(), 0);
  }
}

TEST(WavLoader, AMissingFileFailsToOpen) {
  TempDir folder;
  // A file that cannot be opened is reported by OpenFailed, separately from the format checks.
  TWavLoader sound = TWavLoader::FromFile(folder.Path() + "/none.wav");
  EXPECT_TRUE(sound.OpenFailed());
  EXPECT_FALSE(sound.Loaded());
  TWavLoader present = TWavLoader::FromFile(folder.Write("a.wav", WavFile(44100, 8, 1, {5, 6})));
  EXPECT_TRUE(present.Loaded());
  EXPECT_EQ(SamplesOf(present), (std::vector<uint8_t>{5, 6}));
}

struct HostileCase {
  const char* what;
  std::string file;
  int32_t samples;
};

// Headers that lie: nothing they say reads outside the file, divides by
// zero or takes memory without bound.
TEST(WavLoader, HostileHeadersGiveBoundedResults) {
  std::string endsInHeader = WavFile(44100, 8, 1, {1});
  // The 6 field bytes are the 4-byte chunk size and the 2-byte format tag, so the cut falls before
  // the channel count.
  endsInHeader.resize(22);  // "RIFF", its size, "WAVEfmt " and 6 bytes of the fields
  std::string dataAtTheEnd = WavFile(44100, 8, 1, {});
  dataAtTheEnd.resize(dataAtTheEnd.size() - 4);  // "data" and nothing after it
  // With a block alignment of 1, a 16-bit frame starts at every byte, so 4 bytes hold frames at 0,
  // 1 and 2. The frame at 3 would need a fifth byte. At 1 Hz, 2000 frames × 44,100 would be
  // 88,200,000 samples, so kMaxSamples caps the result.
  const HostileCase cases[] = {
      {"a block alignment of 0", WavFile(44100, 8, 1, {1, 2, 3}, 0), 0},
      {"a sample rate of 0", WavFile(0, 8, 1, {1, 2, 3}), 0},
      {"a sample rate above 2^31", WavFile(0x80000000u, 8, 1, {1, 2, 3}), 0},
      {"a header cut inside the format fields", endsInHeader, 0},
      {"\"data\" with fewer than 8 bytes after it", dataAtTheEnd, 0},
      {"a block alignment of 1 with 16-bit samples", WavFile(44100, 16, 1, {0, 1, 2, 3}, 1), 3},
      {"a block alignment larger than the data", WavFile(44100, 8, 1, {1, 2, 3}, 60000), 0},
      {"a rate of 1 Hz multiplies each frame 44,100 times, up to the bound",
       WavFile(1, 8, 1, std::vector<uint8_t>(2000, 77)), TWavLoader::kMaxSamples},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TWavLoader sound = TWavLoader::FromBytes(c.file);
    EXPECT_EQ(sound.SampleCount(), c.samples);
  }
}

}  // namespace
}  // namespace vorda::test
