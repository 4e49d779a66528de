// The library's sound classes as scripts use them: effects loaded and played
// through handles, music by its file's extension (compiled music through the
// synthesizer, MIDI files through the player's signal file), the sound
// switch, and the natives' argument rules.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "compiler/script_fixture.h"
#include "device/audio_output.h"
#include "resources/paths.h"
#include "sound/audio_output_maker.h"
#include "sound/sound_manager.h"
#include "sound/sound_natives.h"
#include "sound_test_support.h"
#include "support/source_files.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

// The whole file is read in binary. The signal cases expect an empty string when no signal file
// was written.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SoundNativesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The temporary folder is made the writable folder, which is where the MIDI signal file
    // kernel/sig is looked for.
    SetWritableFolder(ToKernelPath(dir.Path()));
    // Each time the component makes an output, its pointer is caught in device. Until the first
    // start, device stays nullptr.
    SetAudioOutputMaker([this] {
      auto output = std::make_unique<device::ManualAudioOutput>();
      device = output.get();
      return output;
    });
    component = &MakeSoundComponent();
    // Each library class is compiled from its kernel source and bound to its group of natives, so
    // Run can extend it.
    BindNativeGroup(*Compile("SoundEffect", ReadSourceFile("kernel/sound/SoundEffect.vorda")), SoundEffectNatives());
    BindNativeGroup(*Compile("BGM", ReadSourceFile("kernel/sound/BGM.vorda")), BgmNatives());
    BindNativeGroup(*Compile("MediaPlayer", ReadSourceFile("kernel/sound/MediaPlayer.vorda")), MediaPlayerNatives());
    // A one-second effect of 22,050 Hz, a tune on channel 0, a MIDI file.
    wav = dir.Write("boing.wav", WavFile(22050, 8, 1, std::vector<uint8_t>(22050, 200)));
    // Only channel 0 gets a track: volume 100, one note, end. The other nine are written with
    // length 0.
    std::array<std::optional<TrackBytes>, 10> tracks;
    tracks[0] = TrackBytes().Volume(100).Note(45, 20000).End();
    music = dir.Write("tune.sdz", MusicFile(tracks));
    // The MIDI file holds only its header tag. Music is routed by the file's extension, and this
    // file is only ever named in the signal.
    midi = dir.Write("theme.mid", "MThd");
    dir.Write("notes.txt", "not a sound");
  }

  // Runs statements in a class of `base`, so that its natives are at hand.
  void Run(const std::string& base, const std::string& statements) {
    // Eval answering 0 means the statements ran. On failure, the statements and the compiler's
    // reports are printed.
    ASSERT_EQ(Eval("extends " + base + "; " + statements), 0) << statements << "\n" << Reports();
  }
  // A path as a script literal (forward slashes: a backslash would start an
  // escape).
  static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
  int32_t GlobalInt(const std::string& name) {
    TResource* global = root->Lookup(name);
    // -1 marks a global that is missing or holds no value, keeping it apart from handle 0.
    return global && global->ValueRef() ? ToInt(*global->ValueRef()) : -1;
  }
  std::string Signal() const { return ReadFile(dir.Path() + "/kernel/sig"); }
  // Voices are counted from 1: the first effect played lands on voice 1 and the next on voice 2.
  const EffectVoice& Voice(int32_t v) { return component->Synthesizer().Voice(v); }

  TempDir dir;
  TSondrel* component = nullptr;
  device::ManualAudioOutput* device = nullptr;
  std::string wav, music, midi;

 private:
};

TEST_F(SoundNativesTest, AnEffectPlaysOnceAtVolume128UnlessToldOtherwise) {
  struct Case {
    const char* call;  // after $h = _n_loadSE(...)
    int32_t volume;
    bool loops;
  } cases[] = {
      {"_n_play($h);", 128, false},
      {"_n_play($h, 1);", 128, true},
      {"_n_play($h, 0, 40);", 40, false},
  };
  for (const Case& c : cases) {
    // Each case loads and plays afresh, so its effect lands on voice 1 again.
    component->FreeEffect(nullptr);  // every voice silent again
    Run("SoundEffect", "$h = _n_loadSE(" + Quoted(wav) + "); " + c.call);
    EXPECT_GT(GlobalInt("$h"), 0) << c.call;
    const TWavLoader* sound = EffectOfHandle(GlobalInt("$h"));
    ASSERT_NE(sound, nullptr) << c.call;
    EXPECT_EQ(sound->SampleCount(), 44100) << c.call << ": 22,050 Hz plays each sample twice";
    const EffectVoice& voice = Voice(1);
    EXPECT_GT(voice.remaining, 0) << c.call;
    EXPECT_EQ(voice.volume, c.volume) << c.call;
    // A looping play repeats the whole effect, so loopLength equals its 44100 samples. A single
    // play has loopLength 0.
    EXPECT_EQ(voice.loopLength, c.loops ? 44100 : 0) << c.call;
  }
}

TEST_F(SoundNativesTest, WhatIsNoLoadedSoundGivesHandleZeroAndPlaysNothing) {
  // A missing file and a file that is not a WAV both give handle 0. Playing 0 or an unknown handle
  // such as 12345 leaves voice 1 silent.
  for (const std::string& file : {dir.Path() + "/missing.wav", dir.Path() + "/notes.txt"}) {
    Run("SoundEffect", "$h = _n_loadSE(" + Quoted(file) + "); _n_play($h); _n_play(12345);");
    EXPECT_EQ(GlobalInt("$h"), 0) << file;
    EXPECT_EQ(Voice(1).remaining, 0) << file;
  }
}

TEST_F(SoundNativesTest, TheLibraryClassLoadsOnceAndPlaysOnRequest) {
  // play() takes voice 1 without a loop, and loop(90) takes voice 2 with the whole effect as its
  // loop at volume 90.
  Run("Object", "$se = new SoundEffect(" + Quoted(wav) + "); $ok = $se.loaded(); $se.play(); $se.loop(90);");
  EXPECT_EQ(GlobalInt("$ok"), 1);
  EXPECT_EQ(Voice(1).loopLength, 0);
  EXPECT_EQ(Voice(2).loopLength, 44100);
  EXPECT_EQ(Voice(2).volume, 90);
}

TEST_F(SoundNativesTest, WithSoundSwitchedOffNothingPlaysOrEvenLoads) {
  SetSoundEnabled(false);
  Run("SoundEffect", "$h = _n_loadSE(" + Quoted(wav) + "); _n_play($h);");
  EXPECT_EQ(Voice(1).remaining, 0);
  Run("BGM", "_n_play(" + Quoted(music) + ");");
  EXPECT_FALSE(component->HasTrack(0)) << "the music file is not even read";
  EXPECT_EQ(Sound().musicMode, MusicMode::None);
  SetSoundEnabled(true);
  // Once sound is on again, the same call reads the track and starts the device, which is made at
  // this first start.
  Run("BGM", "_n_play(" + Quoted(music) + ");");
  EXPECT_TRUE(component->HasTrack(0));
  EXPECT_EQ(Sound().musicMode, MusicMode::Synthesized);
  ASSERT_NE(device, nullptr) << "the output is made at the first start";
  EXPECT_TRUE(device->Started());
}

TEST_F(SoundNativesTest, SwitchingSoundOffStopsTheMusic) {
  Run("BGM", "_n_play(" + Quoted(midi) + ");");
  ASSERT_EQ(Sound().musicMode, MusicMode::Midi);
  SetSoundEnabled(false);
  EXPECT_EQ(Sound().musicMode, MusicMode::None);
  // Turning sound off while MIDI plays writes the stop signal: the letter S and an empty path
  // line.
  EXPECT_EQ(Signal(), "S\r\n\r\n");
}

TEST_F(SoundNativesTest, MusicGoesWhereItsExtensionSays) {
  // An upper-case copy checks that the extension is matched in any letter case.
  std::string loud = dir.Write("LOUD.SDZ", ReadFile(music));
  struct Case {
    std::string call;
    MusicMode mode;
    std::string signal;  // "" when none is written
  } cases[] = {
      {"_n_play(" + Quoted(music) + ");", MusicMode::Synthesized, ""},
      {"_n_play(" + Quoted(loud) + ");", MusicMode::Synthesized, ""},
      {"_n_play(" + Quoted(midi) + ");", MusicMode::Midi, "P\r\n" + midi + "\r\n"},
      {"_n_play(" + Quoted(midi) + ", 1);", MusicMode::Midi, "R\r\n" + midi + "\r\n"},
      // The repeat flag given last is kept for MIDI music that comes without one.
      {"_n_play(" + Quoted(midi) + ");", MusicMode::Midi, "R\r\n" + midi + "\r\n"},
      {"_n_play(" + Quoted(dir.Path() + "/notes.txt") + ");", MusicMode::None, ""},
      {"_n_play(" + Quoted(dir.Path() + "/gone.sdz") + ");", MusicMode::None, ""},
  };
  // Each case resets the mode and deletes the signal file, so the signal compared is the one this
  // case wrote. The fifth case relies on the fourth having set repeat.
  for (const Case& c : cases) {
    Sound().musicMode = MusicMode::None;
    std::remove((dir.Path() + "/kernel/sig").c_str());
    Run("BGM", c.call);
    EXPECT_EQ(Sound().musicMode, c.mode) << c.call;
    EXPECT_EQ(Signal(), c.signal) << c.call;
  }
}

TEST_F(SoundNativesTest, StoppingEndsTheMidiPlayersMusicOnlyWhenItPlays) {
  // With no MIDI music playing, stop writes no signal at all.
  Run("MediaPlayer", "_n_stop();");
  EXPECT_EQ(Signal(), "") << "no MIDI music was playing";
  Run("BGM", "_n_play(" + Quoted(midi) + ");");
  Run("MediaPlayer", "_n_stop();");
  EXPECT_EQ(Signal(), "S\r\n\r\n");
  EXPECT_EQ(Sound().musicMode, MusicMode::None);
}

TEST_F(SoundNativesTest, FreeingAnEffectSilencesTheMusicUntilTheNextPlay) {
  Run("BGM", "_n_play(" + Quoted(music) + ");");
  ASSERT_NE(device, nullptr) << "the output is made at the first start";
  ASSERT_TRUE(device->Started());
  // Freeing an effect stops the device that plays the music. The freed handle then plays nothing.
  Run("SoundEffect", "$h = _n_loadSE(" + Quoted(wav) + "); _n_freeSE($h); _n_play($h);");
  EXPECT_FALSE(device->Started());
  EXPECT_EQ(Voice(1).remaining, 0) << "a freed handle designates nothing";
  // The next music play starts the device again.
  Run("BGM", "_n_play(" + Quoted(music) + ");");
  EXPECT_TRUE(device->Started());
}

// A script names its sounds as a game maker writes paths: '/' or '\\'
// separating, in any letter case, relative names from the page's folder.
TEST_F(SoundNativesTest, SoundsAreNamedWithEitherSeparatorAndInAnyCaseFromThePagesFolder) {
  dir.Write("page/se/Boing.wav", ReadFile(wav));
  dir.Write("page/music/Tune.sdz", ReadFile(music));
  // The base directory is global, so it is saved here and restored at the end.
  const std::string savedBase = BaseDirectory();
  SetBaseDirectory(ToKernelPath(dir.Path() + "/page"));
  // As the script's source text writes them: "\\" is one backslash.
  const std::string names[] = {"se/Boing.wav", "se\\\\Boing.wav", "SE/boing.WAV", "./se/../se\\\\Boing.wav",
                               "../page/se/Boing.wav", "..\\\\PAGE\\\\se/Boing.wav"};
  // Every name resolves from the page folder, whatever its mix of separators, its letter case, or
  // its "." and ".." steps.
  for (const std::string& name : names) {
    Run("SoundEffect", "$h = _n_loadSE(\"" + name + "\");");
    EXPECT_GT(GlobalInt("$h"), 0) << name << "\n" << Reports();
  }
  const std::string tunes[] = {"music/Tune.sdz", "music\\\\Tune.sdz", "MUSIC/tune.SDZ", "../page/music\\\\Tune.sdz"};
  for (const std::string& name : tunes) {
    Sound().musicMode = MusicMode::None;
    Run("BGM", "_n_play(\"" + name + "\");");
    EXPECT_EQ(Sound().musicMode, MusicMode::Synthesized) << name << "\n" << Reports();
  }
  // None of the loads or plays above may have reported anything.
  EXPECT_TRUE(reported.empty()) << Reports();
  // A missing sound is told with its name as the script wrote it.
  Run("SoundEffect", "$h = _n_loadSE(\"se\\\\Gone.wav\");");
  EXPECT_EQ(GlobalInt("$h"), 0);
  ASSERT_EQ(reported.size(), 1u);
  // The message carries the name as the script wrote it, with one backslash after unescaping, not
  // the resolved path.
  EXPECT_NE(reported[0].find("\"se\\Gone.wav\" is not found"), std::string::npos) << reported[0];
  SetBaseDirectory(savedBase);
}

TEST_F(SoundNativesTest, NativesGivenTooFewArgumentsDoNothing) {
  Run("MediaPlayer", "_n_setVolume(100); _n_calibration(700); _n_sound(0, 2, 50);");
  // setVolume needs only one argument, so it takes effect.
  EXPECT_EQ(component->Synthesizer().masterVolume, 100);
  EXPECT_EQ(component->Synthesizer().calibrationWidth, 0) << "calibration needs width and offset";
  Run("MediaPlayer", "_n_calibration(700, 1234);");
  EXPECT_EQ(component->Synthesizer().calibrationWidth, 700);
  Run("MediaPlayer", "$p = _n_getPlayPos(); $q = _n_getPlayPos(7);");
  // _n_getPlayPos with no argument answers component->Position(0). With 7 it answers 0.
  EXPECT_EQ(GlobalInt("$p"), component->Position(0));
  EXPECT_EQ(GlobalInt("$q"), 0);
}

}  // namespace
}  // namespace vorda::test
