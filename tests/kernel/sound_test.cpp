// Sound in a running kernel: what start-up sets up, a page that plays music
// and an effect, the frame loop keeping the synthesizer fed, the
// calibration window holding the scripts, and a library without its sound
// classes.
#include <gtest/gtest.h>


#include "compiler/script_fixture.h"
#include "kernel/kernel_fixture.h"
#include "kernel/native_registration.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/function.h"
#include "runtime/runtime_error.h"
#include "sound/sound_test_support.h"
#include "support/source_files.h"

namespace vorda::test {
namespace {

class KernelSoundTest : public KernelTest {
 protected:
  // A game whose page plays a tune and an effect when it starts.
  void WriteNoisyGame() {
    std::array<std::optional<TrackBytes>, 10> tracks;
    tracks[0] = TrackBytes().Volume(100).Note(45, 60000).End();
    dir.Write("game/tune.sdz", MusicFile(tracks));
    dir.Write("game/boing.wav", WavFile(44100, 8, 1, std::vector<uint8_t>(44100, 220)));
    WritePage("noisy.cmml",
              {"Noisy=extends classes.game.Char; function main() { playBGM(\"tune.sdz\"); playSE(\"boing.wav\"); "
               "print(\"playing\"); while (1) frame(); }"},
              {"<generator className=\"Noisy\" name=\"$noisy\"/>"});
    WriteProject({"$page_noisy=noisy.cmml"}, {});
  }
};

TEST_F(KernelSoundTest, StartUpMakesTheSynthesizerWithTheKernelsWaveTableAndLeavesItOff) {
  WriteProject({}, {});
  ASSERT_TRUE(Start());
  TSondrel* component = SoundComponent();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->BufferSize(), 44100);
  EXPECT_EQ(component->Delay(), 1000);
  EXPECT_FALSE(component->Synthesizer().Started()) << "output starts when something plays";
  // The kernel's wave table, not the plain square waves of a new synthesizer.
  std::string bytes = ReadSourceFile("kernel/tones.wdt");
  ASSERT_GE(bytes.size(), 64u);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(component->Synthesizer().Waveforms()[1][i], static_cast<uint8_t>(bytes[32 + i])) << i;
}

TEST_F(KernelSoundTest, APagePlaysItsMusicAndEffectAndTheFrameLoopKeepsRendering) {
  WriteNoisyGame();
  ASSERT_TRUE(Start());
  Frames(3);
  ASSERT_EQ(printed, std::vector<std::string>{"playing"});
  TSondrel* component = SoundComponent();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(Sound().musicMode, MusicMode::Synthesized);
  EXPECT_TRUE(component->HasTrack(0));
  EXPECT_GT(component->Synthesizer().Voice(1).remaining, 0) << "the effect plays";
  int32_t renderedTo = component->Position(2);
  Frames(30);
  EXPECT_GT(component->Position(2), renderedTo) << "each frame renders further ahead";
}

TEST_F(KernelSoundTest, WhileCalibratingNoScriptRunsButTheSoundGoesOn) {
  WriteNoisyGame();
  ASSERT_TRUE(Start());
  Frames(3);
  bool calibrating = true;
  loop.calibrating = [&calibrating] { return calibrating; };
  uint32_t frames = loop.FramesRun();
  int32_t renderedTo = SoundComponent()->Position(2);
  Frames(20);
  EXPECT_EQ(loop.FramesRun(), frames);
  EXPECT_GT(SoundComponent()->Position(2), renderedTo);
  calibrating = false;
  Frames(5);
  EXPECT_GT(loop.FramesRun(), frames);
  loop.calibrating = nullptr;
}

// Binding the natives: the sound classes must be in the library.
class SoundRegistrationTest : public ScriptTest {};

TEST_F(SoundRegistrationTest, AMissingSoundClassStopsTheBindingWithAQuestionMark) {
  try {
    RegisterAllNatives();
    ADD_FAILURE() << "bound without the sound classes";
  } catch (const ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "?");
  }
  for (const char* name : {"SoundEffect", "BGM", "MediaPlayer"}) {
    Compile(name, ReadSourceFile(std::string("kernel/sound/") + name + ".vorda"));
  }
  EXPECT_NO_THROW(RegisterAllNatives());
  TRTTI* bgm = FindClassByName("BGM");
  ASSERT_NE(bgm, nullptr);
  auto* play = dynamic_cast<TNativeFunction*>(bgm->FindMethod(Intern("_n_play")));
  ASSERT_NE(play, nullptr);
  EXPECT_NE(play->routine, &NativeNotImplemented) << "bound";
}

}  // namespace
}  // namespace vorda::test
