// The timer component: music files and their status codes, playing and
// stopping, effects, the Delay property, positions, calibration and the
// wave-table file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "sound/sondrel.h"
#include "sound/sound_test_support.h"
#include "sound/synth_tables.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

// Ten tracks, each a volume and a long note on its own pitch.
std::array<std::optional<TrackBytes>, 10> TenTracks() {
  // Channel c gets volume 40 and note 40 + c of length 30000. The channels thus differ in pitch,
  // so the play test can match each channel's increment to NoteIncrements()[40 + c].
  std::array<std::optional<TrackBytes>, 10> tracks;
  for (int c = 0; c < 10; ++c) tracks[c] = TrackBytes().Volume(40).Note(40 + c, 30000);
  return tracks;
}

// Gives each test a fresh temporary folder and rig. Write stores the content in the folder and
// returns its path through ToKernelPath, the form of path every loader call below is given.
class SondrelFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    return ToKernelPath(folder.Write(name, content));
  }
  TempDir folder;
  SondrelRig rig;
};

// tracks counts the channels where HasTrack is true after the case is loaded, with ten-track music
// loaded just before it. A 10 thus means the earlier music was kept, and a 0 means it was cleared.
struct LoadCase {
  const char* what;
  std::string file;
  uint8_t status;
  int32_t tracks;  // tracks loaded afterwards (the earlier music has 10)
};

TEST_F(SondrelFiles, LoadingMusicAnswersItsStatus) {
  auto tracks = TenTracks();
  std::string good = MusicFile(tracks);
  std::string truncated = good.substr(0, good.size() - 1);
  std::string wrongCount = good;
  // Byte 4 comes after the four-byte version and holds the track count. A count of 9 is refused,
  // and the earlier music stays loaded.
  wrongCount[4] = 9;
  auto someEmpty = tracks;
  someEmpty[3].reset();
  someEmpty[7].reset();
  // Each TenTracks track is a four-byte length and five bytes of music, after a five-byte header.
  // 5 + 4 + 5 + 4 + 3 ends three bytes into track 1's music. 5 + 3 * (4 + 5) = 32 ends right after
  // track 2, before track 3's length. In these cases, a fault found before any track is read keeps
  // the earlier ten tracks, and a fault met among the tracks leaves none.
  const LoadCase cases[] = {
      {"a music file", good, kSoundOk, 10},
      {"version 1200", MusicFile(tracks, 1200), kSoundOk, 10},
      {"version 1201 still loads", MusicFile(tracks, 1201), kSoundNewerMusic, 10},
      {"tracks of length 0 are none", MusicFile(someEmpty), kSoundOk, 8},
      {"a track count other than 10 keeps the music loaded before", wrongCount, kSoundNotMusic, 10},
      {"a truncated last track leaves no tracks", truncated, kSoundNotMusic, 0},
      {"a track cut short in the middle leaves no tracks", good.substr(0, 5 + 4 + 5 + 4 + 3), kSoundNotMusic, 0},
      {"lengths missing at the end leave no tracks", good.substr(0, 5 + 3 * (4 + 5)), kSoundNotMusic, 0},
      {"too short for the header", std::string("\x01\x00\x00", 3), kSoundNotMusic, 10},
      {"empty", std::string(), kSoundNotMusic, 10},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading the good music each round makes every case start from ten loaded tracks. The case
    // file is rewritten under the same name each round.
    ASSERT_EQ(rig.sondrel.LoadMusic(Write("before.sdz", good)), kSoundOk);
    EXPECT_EQ(rig.sondrel.LoadMusic(Write("music.sdz", c.file)), c.status);
    // Status() answers the same code that the last LoadMusic call returned.
    EXPECT_EQ(rig.sondrel.Status(), c.status);
    int32_t loaded = 0;
    for (int ch = 0; ch < 10; ++ch) loaded += rig.sondrel.HasTrack(ch);
    EXPECT_EQ(loaded, c.tracks);
  }
}

// A file that cannot be opened answers kSoundOpenFailed, and the tracks loaded before stay in
// place.
TEST_F(SondrelFiles, AMissingMusicFileChangesNothing) {
  ASSERT_EQ(rig.sondrel.LoadMusic(Write("a.sdz", MusicFile(TenTracks()))), kSoundOk);
  EXPECT_EQ(rig.sondrel.LoadMusic(ToKernelPath(folder.Path() + "/none.sdz")), kSoundOpenFailed);
  EXPECT_TRUE(rig.sondrel.HasTrack(0));
  EXPECT_TRUE(rig.sondrel.HasTrack(9));
}

TEST_F(SondrelFiles, ANegativeLengthIsNoTrack) {
  auto tracks = TenTracks();
  tracks[2].reset();
  std::string file = MusicFile(tracks);
  // Track 2's length field: after the header (5) and two tracks of 4 + 5 bytes.
  file.replace(5 + 2 * (4 + 5), 4, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(rig.sondrel.LoadMusic(Write("neg.sdz", file)), kSoundOk);
  EXPECT_FALSE(rig.sondrel.HasTrack(2));
  EXPECT_TRUE(rig.sondrel.HasTrack(3));
}

// Channel 4 has no track, so after two render rounds it is the only channel still Stopped. The
// rest play, each at the increment of its own note.
TEST_F(SondrelFiles, PlayingAssignsEveryLoadedTrackAndAnEmptyOneStaysStopped) {
  auto tracks = TenTracks();
  tracks[4].reset();
  ASSERT_EQ(rig.sondrel.LoadMusic(Write("m.sdz", MusicFile(tracks))), kSoundOk);
  EXPECT_EQ(rig.sondrel.PlayMusic(), kSoundOk);
  rig.TickAndPlay();
  rig.TickAndPlay();
  TEnveloper& synth = rig.sondrel.Synthesizer();
  for (int c = 0; c < 10; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(synth.Channel(c).state, c == 4 ? TrackState::Stopped : TrackState::Playing);
    if (c != 4) {
      EXPECT_EQ(synth.Channel(c).increment, NoteIncrements()[40 + c]);
    }
  }
}

TEST_F(SondrelFiles, Version1201LoadsAndPlays) {
  ASSERT_EQ(rig.sondrel.LoadMusic(Write("new.sdz", MusicFile(TenTracks(), 1201))), kSoundNewerMusic);
  EXPECT_EQ(rig.sondrel.PlayMusic(), kSoundOk);
  std::vector<int16_t> heard;
  for (int i = 0; i < 12; ++i) {
    auto part = rig.TickAndPlay();
    heard.insert(heard.end(), part.begin(), part.end());
  }
  EXPECT_FALSE(AllSilent(heard));
}

TEST_F(SondrelFiles, StoppingAndFreeingMusic) {
  ASSERT_EQ(rig.sondrel.LoadMusic(Write("m.sdz", MusicFile(TenTracks()))), kSoundOk);
  rig.sondrel.PlayMusic();
  rig.TickAndPlay();
  // The 50000 bytes of 200 make the one-shot long enough to still have bytes left when the music
  // stops. The checks below read the looping effect on voice 1 and the one-shot on voice 2.
  std::vector<uint8_t> sound(50000, 200);
  rig.sondrel.Synthesizer().PlayEffect(sound.data(), 50000, 1, true);
  rig.sondrel.Synthesizer().PlayEffect(sound.data(), 50000, 1, false);
  // StopMusic stops every channel and the looping effect. It keeps the one-shot and the loaded
  // tracks; FreeMusic then drops the tracks and clears each channel's track pointer.
  rig.sondrel.StopMusic();
  for (int c = 0; c < 10; ++c) EXPECT_EQ(rig.sondrel.Synthesizer().Channel(c).state, TrackState::Stopped) << c;
  EXPECT_EQ(rig.sondrel.Synthesizer().Voice(1).remaining, 0);  // the looping effect stopped
  EXPECT_GT(rig.sondrel.Synthesizer().Voice(2).remaining, 0);  // the one-shot plays on
  EXPECT_TRUE(rig.sondrel.HasTrack(0));
  rig.sondrel.FreeMusic();
  for (int c = 0; c < 10; ++c) {
    EXPECT_FALSE(rig.sondrel.HasTrack(c));
    EXPECT_EQ(rig.sondrel.Synthesizer().Channel(c).track, nullptr) << c;
  }
  // Playing again without music assigns nothing.
  EXPECT_EQ(rig.sondrel.PlayMusic(), kSoundOk);
  EXPECT_EQ(rig.sondrel.Synthesizer().Channel(0).state, TrackState::Stopped);
}

TEST(Sondrel, AFailedOutputMakesEveryPlayDoNothing) {
  // The output here is built to fail, with a message. After that, the play and enable calls answer
  // kSoundOutputFailed and SetMasterVolume(10) leaves masterVolume at 256. An effect neither plays
  // nor becomes LastEffect, and Position(0) stays 0 after a tick.
  SondrelRig rig(std::make_unique<device::ManualAudioOutput>("no sound card"));
  TempDir folder;
  ASSERT_EQ(rig.sondrel.LoadMusic(ToKernelPath(folder.Write("m.sdz", MusicFile(TenTracks())))), kSoundOk);
  EXPECT_EQ(rig.sondrel.PlayMusic(), kSoundOutputFailed);
  EXPECT_TRUE(rig.sondrel.OutputFailed());
  EXPECT_EQ(rig.sondrel.Status(), kSoundOutputFailed);
  EXPECT_EQ(rig.sondrel.Synthesizer().Channel(0).state, TrackState::Stopped);
  EXPECT_EQ(rig.sondrel.SetEnabled(true), kSoundOutputFailed);
  rig.sondrel.SetMasterVolume(10);
  EXPECT_EQ(rig.sondrel.Synthesizer().masterVolume, 256);
  TWavLoader sound = TWavLoader::FromBytes(WavFile(44100, 8, 1, std::vector<uint8_t>(100, 200)));
  rig.sondrel.PlayEffect(&sound, 100, false);
  EXPECT_EQ(rig.sondrel.Synthesizer().Voice(1).remaining, 0);
  EXPECT_EQ(rig.sondrel.LastEffect(), nullptr);
  rig.sondrel.Tick();
  EXPECT_EQ(rig.sondrel.Position(0), 0);
  // Loading still works, and freeing the music lets go of the tracks even
  // though the channels were never stopped.
  rig.sondrel.FreeMusic();
  EXPECT_EQ(rig.sondrel.Synthesizer().Channel(0).track, nullptr);
}

TEST(Sondrel, EnablingStartsAndDisablingStopsTheOutput) {
  SondrelRig rig;
  EXPECT_EQ(rig.sondrel.SetEnabled(true), kSoundOk);
  EXPECT_TRUE(rig.device->Started());
  EXPECT_EQ(rig.sondrel.SetEnabled(false), kSoundOk);
  EXPECT_FALSE(rig.device->Started());
  rig.sondrel.StartOutput();
  EXPECT_TRUE(rig.device->Started());
}

TEST(Sondrel, DelayIsKeptOnlyBelowTheBufferSizeLessTen) {
  // Delay starts at 2000. Settings of 0 to 44089 are kept, while 44090, 44100 and -1 leave 2000.
  // So a setting is kept only when it is not negative and below 44100 - 10.
  const std::pair<int32_t, int32_t> cases[] = {
      // with BufferSize 44100: setting, Delay afterwards (from 2000)
      {1000, 1000}, {0, 0}, {44089, 44089}, {44090, 2000}, {44100, 2000}, {-1, 2000},
  };
  for (const auto& [setting, expected] : cases) {
    SondrelRig rig;
    rig.sondrel.SetBufferSize(44100);
    rig.sondrel.SetDelay(setting);
    EXPECT_EQ(rig.sondrel.Delay(), expected) << setting;
  }
  SondrelRig rig;
  // The defaults are BufferSize 22050 and Interval 50. SetBufferSize(255) is refused and leaves
  // 22050.
  EXPECT_EQ(rig.sondrel.BufferSize(), 22050);
  EXPECT_EQ(rig.sondrel.Interval(), 50);
  rig.sondrel.SetBufferSize(255);
  EXPECT_EQ(rig.sondrel.BufferSize(), 22050);
}

TEST_F(SondrelFiles, LoadingEffectsAnswersTheirStatus) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: no file
    uint8_t status;
    bool sound;
  };
  const Case cases[] = {
      {"a WAV file", WavFile(44100, 8, 1, {1, 2, 3}), kSoundOk, true},
      {"a WAV file without data is a silent sound", std::string("RIFF0000WAVEfmt 0123456789012345678901234"), kSoundOk,
       true},
      {"not WAV", std::string("hello"), kSoundNotWav, false},
      {"missing", std::nullopt, kSoundOpenFailed, false},
  };
  // Each case gets its own file name, so the missing case's e3.wav cannot be a file that an
  // earlier case wrote. The WAV without data still loads as a sound, with kSoundOk.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "e" + std::to_string(n++) + ".wav";
    std::string file = c.content ? Write(name, *c.content) : ToKernelPath(folder.Path() + "/" + name);
    TWavLoader* sound = rig.sondrel.LoadEffect(file);
    EXPECT_EQ(sound != nullptr, c.sound);
    EXPECT_EQ(rig.sondrel.Status(), c.status);
  }
}

TEST_F(SondrelFiles, PlayingAnEffectStartsTheOutputAndRemembersIt) {
  VirtualClock clock;
  SetCurrentClock(&clock);
  // The virtual clock is made current, and the effect's start time read from it is expected to be
  // 1234. SetCurrentClock(nullptr) at the end clears it, so later tests do not use it.
  clock.OnIdleCall(1234);
  TWavLoader* sound = rig.sondrel.LoadEffect(Write("e.wav", WavFile(44100, 8, 1, std::vector<uint8_t>(500, 150))));
  ASSERT_NE(sound, nullptr);
  rig.sondrel.PlayEffect(sound, 7, true);
  EXPECT_TRUE(rig.device->Started());
  // Playing starts the output and gives voice 1 the volume 7. Because the effect loops, voice 1
  // also gets a loop length equal to the sound's 500 bytes.
  EXPECT_EQ(rig.sondrel.Synthesizer().Voice(1).volume, 7);
  EXPECT_EQ(rig.sondrel.Synthesizer().Voice(1).loopLength, 500);
  EXPECT_EQ(rig.sondrel.LastEffect(), sound);
  EXPECT_EQ(rig.sondrel.LastEffectStartMs(), 1234);
  rig.sondrel.PlayEffect(nullptr, 7, true);  // no sound: only the start
  EXPECT_EQ(rig.sondrel.Synthesizer().Voice(2).remaining, 0);
  SetCurrentClock(nullptr);
}

TEST_F(SondrelFiles, FreeingAnEffectSilencesMusicUntilTheNextPlay) {
  ASSERT_EQ(rig.sondrel.LoadMusic(Write("m.sdz", MusicFile(TenTracks()))), kSoundOk);
  TWavLoader* sound = rig.sondrel.LoadEffect(Write("e.wav", WavFile(44100, 8, 1, std::vector<uint8_t>(500, 150))));
  rig.sondrel.SetBufferSize(44100);
  rig.sondrel.PlayMusic();
  std::vector<int16_t> before;
  for (int i = 0; i < 12; ++i) {
    auto part = rig.TickAndPlay();
    before.insert(before.end(), part.begin(), part.end());
  }
  ASSERT_FALSE(AllSilent(before));

  // FreeEffect stops the output and forgets the last effect. The music channels are not stopped,
  // yet five rounds render silence until the next play starts the output again.
  rig.sondrel.FreeEffect(sound);
  EXPECT_FALSE(rig.device->Started());
  EXPECT_EQ(rig.sondrel.LastEffect(), nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(AllSilent(rig.TickAndPlay()));

  // The next play starts the output, and the music goes on.
  TWavLoader* other = rig.sondrel.LoadEffect(Write("f.wav", WavFile(44100, 8, 1, {128})));
  rig.sondrel.PlayEffect(other, 1, false);
  std::vector<int16_t> after;
  for (int i = 0; i < 12; ++i) {
    auto part = rig.TickAndPlay();
    after.insert(after.end(), part.begin(), part.end());
  }
  EXPECT_FALSE(AllSilent(after));
  EXPECT_EQ(rig.sondrel.Synthesizer().Channel(0).state, TrackState::Playing);
}

TEST(Sondrel, PositionsAnswerWhatTheLastRenderDid) {
  SondrelRig rig;
  EXPECT_EQ(rig.sondrel.Position(0), 0);  // not started
  rig.sondrel.SetBufferSize(44100);
  rig.sondrel.SetRenderAhead(10000);
  rig.sondrel.StartOutput();
  rig.TickAndPlay();
  rig.sondrel.Tick();
  // Buffer 44100, render-ahead 10000 and the starting Delay of 2000 give these positions. Position
  // 0 is 2205 + 2000, and position 1 is 9999, one less than the render-ahead. Position 2 is 2205 +
  // 10000, and position 3 is position 0 less position 1. Any other index answers 0.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 2205 + 2000}, {1, 9999}, {2, 2205 + 10000}, {3, 2205 + 2000 - 9999}, {4, 0}, {-1, 0},
  };
  for (const auto& [which, value] : cases) EXPECT_EQ(rig.sondrel.Position(which), value) << which;
}

TEST(Sondrel, CalibrationKeepsItsOffsetWhenItEnds) {
  SondrelRig rig;
  // A width of 0 ends calibration. The offset passed with it, 5000, is ignored, and the earlier
  // 3000 stays.
  rig.sondrel.Calibrate(700, 3000);
  EXPECT_EQ(rig.sondrel.Synthesizer().calibrationWidth, 700);
  EXPECT_EQ(rig.sondrel.Synthesizer().positionOffset, 3000);
  rig.sondrel.Calibrate(0, 5000);
  EXPECT_EQ(rig.sondrel.Synthesizer().calibrationWidth, 0);
  EXPECT_EQ(rig.sondrel.Synthesizer().positionOffset, 3000);
}

TEST(Sondrel, QueuedEventsReachTheChannel) {
  SondrelRig rig;
  // Queuing an event for channel 6 puts that channel under direct control.
  rig.sondrel.QueueEvent(6, 2, 0, 1500);
  EXPECT_TRUE(rig.sondrel.Synthesizer().Channel(6).directControl);
}

TEST_F(SondrelFiles, TheWaveTableFileSetsWaveformsThenEnvelopes) {
  std::string full;
  // The first 3072 bytes fill 96 waveforms of 32 each, so waveform 1 starts at byte 32 and byte
  // 3071 is Waveforms()[95][31]. The next 512 bytes fill 16 envelopes of 32, and i % 16 keeps each
  // level between 0 and 15.
  for (int i = 0; i < 3072; ++i) full += static_cast<char>(i % 251);
  for (int i = 0; i < 512; ++i) full += static_cast<char>(i % 16);
  rig.sondrel.LoadWaveTable(Write("full.wdt", full));
  TEnveloper& synth = rig.sondrel.Synthesizer();
  EXPECT_EQ(synth.Waveforms()[0][0], 0);
  EXPECT_EQ(synth.Waveforms()[1][0], 32);
  EXPECT_EQ(synth.Waveforms()[95][31], 3071 % 251);
  EXPECT_EQ(synth.Envelopes()[0][0], 0);
  EXPECT_EQ(synth.Envelopes()[0][5], 5);
  EXPECT_EQ(synth.Envelopes()[15][31], 511 % 16);

  // A shorter file sets what it holds.
  SondrelRig fresh;
  // The 40 bytes cover waveform 0 and the first 8 bytes of waveform 1. Waveforms()[1][8] and the
  // envelopes keep the values a fresh rig already held.
  fresh.sondrel.LoadWaveTable(Write("short.wdt", std::string(40, '\x07')));
  EXPECT_EQ(fresh.sondrel.Synthesizer().Waveforms()[0][31], 7);
  EXPECT_EQ(fresh.sondrel.Synthesizer().Waveforms()[1][7], 7);
  EXPECT_EQ(fresh.sondrel.Synthesizer().Waveforms()[1][8], 103);
  EXPECT_EQ(fresh.sondrel.Synthesizer().Envelopes()[0][0], 15);
}

TEST_F(SondrelFiles, AMissingWaveTableRaises) {
  // A wave table that does not exist raises EInOutError instead of answering a status.
  EXPECT_THROW(rig.sondrel.LoadWaveTable(ToKernelPath(folder.Path() + "/tones.wdt")), EInOutError);
}

TEST(Sondrel, TheKernelsWaveTableHoldsEnvelopeLevelsUpTo15) {
  std::string file = std::string(VORDA_SOURCE_DIR) + "/kernel/tones.wdt";
  // The file's size must be exactly kWaveTableFileSize, and after loading, every envelope level
  // must be 15 or less.
  ASSERT_EQ(std::filesystem::file_size(file), static_cast<uintmax_t>(kWaveTableFileSize));
  SondrelRig rig;
  rig.sondrel.LoadWaveTable(ToKernelPath(file));
  for (const auto& envelope : rig.sondrel.Synthesizer().Envelopes())
    for (uint8_t level : envelope) EXPECT_LE(level, 15);
}

TEST(Sondrel, CreationLoadsTonesWdtFromTheCurrentDirectory) {
  TempDir folder;
  // The 32 bytes, written under the name Tones.WDT, set only waveform 0, and waveform 1 keeps 103.
  // The rig is built inside its own block while the folder is the current directory. The directory
  // is then restored, and a second rig built elsewhere shows waveform 0 unchanged.
  folder.Write("Tones.WDT", std::string(32, '\xC8'));
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  {
    SondrelRig rig;
    EXPECT_EQ(rig.sondrel.Synthesizer().Waveforms()[0][0], 200);
    EXPECT_EQ(rig.sondrel.Synthesizer().Waveforms()[1][0], 103);
  }
  std::filesystem::current_path(saved);
  SondrelRig elsewhere;
  EXPECT_EQ(elsewhere.sondrel.Synthesizer().Waveforms()[0][0], 103);
}

}  // namespace
}  // namespace vorda::test
