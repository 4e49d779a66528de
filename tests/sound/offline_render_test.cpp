// Rendering music without a device: small tracks rendered through the
// timer component on the simulated device, compared with checksums of
// renders that were listened to, and WAV files written from samples.
//
// The checksums are FNV-1a over the rendered samples' little-endian bytes.
// They were taken from this renderer once it passed every other sound test,
// after checking each render with `sox --i`, `sox FILE -n stat` and its
// spectrogram (`sox FILE -n rate 8k spectrogram`): all three start after
// the first render-ahead (453 ms); the scale steps up eight square-wave
// notes from 262 to 523 Hz, 90 ms each; in the chord (tempo 150) the
// organ slides from 262 to 523 Hz over 145 ms and holds, the sine moves
// from 440 to 392 Hz, the bell enters at 1,319 Hz and the noise beats every
// 72 ms; in the third piece the two square waves meet at their sync point
// only once the sample channel has ended (at 997 ms), as the sync rule
// says, and the sample plays at 316 Hz, then a fifth higher.
// Set VORDA_WRITE_RENDERS to a folder to get the renders as WAV files to
// listen to. A change that changes a checksum must be checked the same way
// before the checksum is changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include "resources/paths.h"
#include "sound/offline_render.h"
#include "sound/sound_test_support.h"
#include "sound/wav_loader.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

std::string KernelTones() { return std::string(VORDA_SOURCE_DIR) + "/kernel/tones.wdt"; }

struct Piece {
  const char* name;
  std::string waveTable;  // native path, or empty for the built-in table
  std::array<std::optional<TrackBytes>, 10> tracks;
  uint32_t checksum;
};

std::array<std::optional<TrackBytes>, 10> Scale() {
  std::array<std::optional<TrackBytes>, 10> tracks;
  TrackBytes t;
  t.Volume(120).EnvelopeSpeed(3);
  for (int note : {36, 38, 40, 41, 43, 45, 47, 48}) t.Note(note, 2000);
  tracks[0] = t.End();
  return tracks;
}

std::array<std::optional<TrackBytes>, 10> Chord() {
  std::array<std::optional<TrackBytes>, 10> tracks;
  tracks[0] =
      TrackBytes().Tempo(150).Tone(11).Envelope(5).Volume(100).Vibrato(1, 6, 8).Note(45, 9000).Note(43, 9000).End();
  tracks[1] = TrackBytes().Tone(16).Detune(8).Envelope(4).Volume(60).Slide(36, 48, 4000).Tie().Note(48, 14000).End();
  TrackBytes drums;
  drums.Tone(95).Envelope(1).EnvelopeSpeed(40).Volume(80).Note(60, 1000).Rest(1000).Jump(-6);
  tracks[2] = drums;
  tracks[3] = TrackBytes().Tone(24).Envelope(3).Volume(70).Rest(3000).Note(64, 5000).Note(67, 5000).End();
  return tracks;
}

std::array<std::optional<TrackBytes>, 10> SyncAndSample(const std::string& sample) {
  std::array<std::optional<TrackBytes>, 10> tracks;
  tracks[0] = TrackBytes().Volume(90).Note(48, 2000).Sync().Note(52, 4000).End();
  tracks[1] = TrackBytes().Tone(2).Volume(90).Note(55, 7000).Sync().Note(55, 4000).End();
  tracks[2] = TrackBytes().LoadSample(sample, 96).Tone(96).Envelope(4).Volume(200).Note(36, 6000).Note(43, 6000).End();
  return tracks;
}

// A short decaying tone as a sample: 4,000 bytes at 22,050 Hz.
std::string DecayingTone() {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4000; ++i) {
    double level = 100.0 * std::exp(-i / 1200.0) * std::sin(i * 0.09);
    bytes.push_back(static_cast<uint8_t>(128 + std::lround(level)));
  }
  return WavFile(22050, 8, 1, bytes);
}

TEST(OfflineRender, SmallPiecesRenderAsTheyWereHeard) {
  TempDir folder;
  std::string sample = ToKernelPath(folder.Write("tone.wav", DecayingTone()));
  const Piece pieces[] = {
      {"scale", "", Scale(), 0xCE7C1FAF},
      {"chord", KernelTones(), Chord(), 0xE9896B30},
      {"sync-and-sample", KernelTones(), SyncAndSample(sample), 0x8E445096},
  };
  const char* writeTo = std::getenv("VORDA_WRITE_RENDERS");
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.name);
    std::string music = folder.Write(std::string(piece.name) + ".sdz", MusicFile(piece.tracks));
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(RenderMusicFile(music, 1.5, piece.waveTable, samples, &error)) << error;
    ASSERT_EQ(samples.size(), 66150u);
    EXPECT_FALSE(AllSilent(samples));
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", Fnv1a(samples));
    EXPECT_EQ(Fnv1a(samples), piece.checksum) << "checksum " << hex;
    if (writeTo) WriteWavFile(std::string(writeTo) + "/" + piece.name + ".wav", samples, nullptr);
  }
}

TEST(OfflineRender, TheSameMusicRendersTheSameSamples) {
  TempDir folder;
  std::string music = folder.Write("chord.sdz", MusicFile(Chord()));
  std::vector<int16_t> first, second;
  ASSERT_TRUE(RenderMusicFile(music, 1.0, KernelTones(), first, nullptr));
  ASSERT_TRUE(RenderMusicFile(music, 1.0, KernelTones(), second, nullptr));
  EXPECT_EQ(first, second);
  // The first render-ahead (20,000 samples) is silence, as in the player.
  EXPECT_TRUE(AllSilent({first.begin(), first.begin() + 19998}));
  EXPECT_FALSE(AllSilent({first.begin() + 19998, first.end()}));
}

TEST(OfflineRender, RefusesWhatCannotBeRendered) {
  TempDir folder;
  std::string music = folder.Write("a.sdz", MusicFile(Scale()));
  struct Case {
    const char* what;
    std::string music;
    double seconds;
    std::string waveTable;
  };
  const Case cases[] = {
      {"a missing music file", folder.Path() + "/none.sdz", 1, ""},
      {"not a music file", folder.Write("b.sdz", "RIFF"), 1, ""},
      {"a missing wave table", music, 1, folder.Path() + "/none.wdt"},
      {"a negative length", music, -1, ""},
      {"a length past the bound", music, kMaxRenderSeconds + 1, ""},
      {"a length that is not a number", music, std::nan(""), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> samples{1, 2};
    std::string error;
    EXPECT_FALSE(RenderMusicFile(c.music, c.seconds, c.waveTable, samples, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(samples.empty());
  }
}

TEST(OfflineRender, WritesSixteenBitMonoWavFiles) {
  TempDir folder;
  std::string file = folder.Path() + "/out.wav";
  std::string error;
  ASSERT_TRUE(WriteWavFile(file, {0, 256, -256, 32767, -32768}, &error)) << error;
  TWavLoader sound = TWavLoader::FromFile(file);
  ASSERT_TRUE(sound.Loaded());
  EXPECT_EQ(sound.FileSize(), 44u + 10u);
  EXPECT_EQ(sound.Format().chunkSize, 16u);
  EXPECT_EQ(sound.Format().formatTag, 1);
  EXPECT_EQ(sound.Format().channels, 1);
  EXPECT_EQ(sound.Format().sampleRate, 44100u);
  EXPECT_EQ(sound.Format().byteRate, 88200u);
  EXPECT_EQ(sound.Format().blockAlign, 2);
  EXPECT_EQ(sound.Format().bitsPerSample, 16);
  EXPECT_EQ(std::vector<uint8_t>(sound.Samples(), sound.Samples() + sound.SampleCount()),
            (std::vector<uint8_t>{128, 129, 127, 255, 0}));
  EXPECT_FALSE(WriteWavFile(folder.Path() + "/no/such/folder/out.wav", {1}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorda::test
