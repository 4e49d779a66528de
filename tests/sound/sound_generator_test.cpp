// The looping wave output: buffer sizes, starting and stopping over a
// device, a device that cannot be opened, and the device's position.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "sound/audio_output_maker.h"
#include "sound/sound_generator.h"

namespace vorda::test {
namespace {

// Holds a raw pointer to the manual device next to the generator that owns it. The test can still
// play, advance and count starts and stops on the device after handing it over.
struct Generator {
  Generator() : Generator(std::make_unique<device::ManualAudioOutput>()) {}
  // The pointer is taken with get() before the unique_ptr is moved into gen. Because device is
  // declared before gen, it is initialized first. It stays valid only while gen holds the output.
  explicit Generator(std::unique_ptr<device::ManualAudioOutput> output)
      : device(output.get()), gen(std::move(output)) {}
  device::ManualAudioOutput* device;
  TSoundGenerator gen;
};

TEST(SoundGenerator, KeepsOnlyBufferSizesFrom256To59999) {
  // A fresh generator reports a pending size of 22050. Any setting below 256 or above 59999 leaves
  // that size unchanged, so 255, 60000, 0 and -1 all still read 22050.
  const std::pair<int32_t, int32_t> cases[] = {
      // setting, pending size afterwards (starting from 22050)
      {255, 22050}, {256, 256}, {44100, 44100}, {59999, 59999}, {60000, 22050}, {-1, 22050}, {0, 22050},
  };
  for (const auto& [setting, expected] : cases) {
    Generator g;
    g.gen.SetBufferSize(setting);
    EXPECT_EQ(g.gen.PendingSize(), expected) << setting;
  }
}

TEST(SoundGenerator, StartsOverTheFirstNSamplesSilenced) {
  Generator g;
  // Sample 10 is written before Start and is expected to be 0 afterwards, which shows that Start
  // clears the samples.
  g.gen.Samples()[10] = 1234;
  g.gen.SetBufferSize(1000);
  g.gen.Start();
  ASSERT_TRUE(g.gen.Started());
  EXPECT_FALSE(g.gen.Failed());
  EXPECT_EQ(g.gen.ActiveSize(), 1000);
  EXPECT_EQ(g.gen.Samples()[10], 0);
  EXPECT_EQ(g.gen.LastResult(), 0);
  // The device loops exactly the first N samples.
  g.gen.Samples()[0] = 7;
  g.gen.Samples()[999] = 9;
  // Index 1000 lies just past the 1000-sample loop, so its 11 is never heard. played[1000] reads
  // sample 0 (7) again.
  g.gen.Samples()[1000] = 11;
  // Two samples beyond the loop are enough to cross its end once.
  int16_t played[1002];
  g.device->Play(played, 1002);
  EXPECT_EQ(played[0], 7);
  EXPECT_EQ(played[999], 9);
  EXPECT_EQ(played[1000], 7);
}

TEST(SoundGenerator, ABufferSizeSetWhileStartedWaitsForTheNextStart) {
  Generator g;
  g.gen.SetBufferSize(1000);
  g.gen.Start();
  // While started, the new size only changes the pending value. ActiveSize keeps 1000 until a Stop
  // followed by a Start.
  g.gen.SetBufferSize(2000);
  EXPECT_EQ(g.gen.ActiveSize(), 1000);
  g.gen.Start();  // already started: nothing
  EXPECT_EQ(g.gen.ActiveSize(), 1000);
  // A count of 1 shows that the second Start never reached the device.
  EXPECT_EQ(g.device->StartCount(), 1);
  g.gen.Stop();
  g.gen.Start();
  EXPECT_EQ(g.gen.ActiveSize(), 2000);
  EXPECT_EQ(g.device->StartCount(), 2);
}

TEST(SoundGenerator, StopSilencesAndStopsTheDeviceOnce) {
  Generator g;
  g.gen.Start();
  g.gen.Samples()[5] = 99;
  g.gen.Stop();
  EXPECT_FALSE(g.gen.Started());
  EXPECT_EQ(g.gen.Samples()[5], 0);
  // A second Stop on a stopped generator does not reach the device again, so the device's stop
  // count stays 1.
  g.gen.Stop();
  EXPECT_EQ(g.device->StopCount(), 1);
}

TEST(SoundGenerator, ADeviceThatCannotOpenLeavesItFailedAndSilent) {
  // Given an error text, the manual device refuses to open. Start then records kResultNoDriver and
  // carries that text into LastErrorText.
  Generator g(std::make_unique<device::ManualAudioOutput>("no audio device found"));
  g.gen.Start();
  EXPECT_TRUE(g.gen.Failed());
  EXPECT_FALSE(g.gen.Started());
  EXPECT_EQ(g.gen.LastResult(), kResultNoDriver);
  EXPECT_NE(g.gen.LastErrorText().find("no audio device found"), std::string::npos) << g.gen.LastErrorText();
  // While failed, the reported position is 0.
  EXPECT_EQ(g.gen.QueryDevicePosition(), 0);
  g.gen.Stop();  // a stop after a failed start does nothing
  EXPECT_EQ(g.device->StopCount(), 0);
  // Only an explicit new start tries again.
  g.gen.Start();
  // Both start attempts reached the device: the failed one and this retry.
  EXPECT_EQ(g.device->StartCount(), 2);
}

TEST(SoundGenerator, AMakerThatGivesNoDeviceFailsTheStart) {
  // The maker is global state. A maker answering an empty pointer must still leave the generator
  // failed with some error text, and the test resets the maker with nullptr at its end.
  SetAudioOutputMaker([] { return std::unique_ptr<device::AudioOutput>(); });
  TSoundGenerator gen;
  gen.Start();
  EXPECT_TRUE(gen.Failed());
  EXPECT_FALSE(gen.LastErrorText().empty());
  SetAudioOutputMaker(nullptr);
}

TEST(SoundGenerator, TheMakerIsAskedAtTheFirstStart) {
  int made = 0;
  SetAudioOutputMaker([&] {
    ++made;
    return std::make_unique<device::ManualAudioOutput>();
  });
  TSoundGenerator gen;
  EXPECT_EQ(made, 0);
  gen.Start();
  gen.Stop();
  gen.Start();
  // The output is made once, at the first Start, and the same output is reused after Stop and
  // Start.
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(gen.Started());
  SetAudioOutputMaker(nullptr);
}

TEST(SoundGenerator, PositionFollowsTheDeviceAcrossItsWrapAround) {
  Generator g;
  g.gen.SetBufferSize(44100);
  g.gen.Start();
  g.device->Advance(4294967040u);  // 2^32 - 256
  EXPECT_EQ(g.gen.QueryDevicePosition(), 4294967040);
  // 4294967040 + 512 = 2^32 + 256, so the device's 32-bit count reads 256. The generator still
  // reports the full 64-bit position.
  g.device->Advance(512);  // the device's 32-bit count wraps to 256
  ASSERT_EQ(g.device->SamplesPlayed(), 256u);
  EXPECT_EQ(g.gen.QueryDevicePosition(), 4294967296 + 256);
  // PlayIndex is the 64-bit position modulo the active size of 44100.
  EXPECT_EQ(g.gen.PlayIndex(), static_cast<int32_t>((4294967296 + 256) % 44100));
}

TEST(SoundGenerator, ResultCodesHaveTheirNames) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "MMSYSERR_NOERROR"},      {2, "MMSYSERR_BADDEVICEID"}, {4, "MMSYSERR_ALLOCATED"},
      {5, "MMSYSERR_INVALHANDLE"},  {6, "MMSYSERR_NODRIVER"},    {7, "MMSYSERR_NOMEM"},
      {8, "MMSYSERR_NOTSUPPORTED"}, {32, "WAVERR_BADFORMAT"},    {34, "WAVERR_UNPREPARED"},
      {35, "WAVERR_SYNC"},          {1, "MMSYSTEM1"},            {33, "MMSYSTEM33"},
      {-3, "MMSYSTEM-3"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(ErrorTextOfResult(code), text) << code;
}

TEST(SoundGenerator, StartsWithSquareWaves) {
  Generator g;
  for (int32_t w = 0; w < kWaveformCount; ++w) {
    // Each waveform starts as a square wave: 103 in indices 0–15 and 153 in 16–31, checked at both
    // ends of each half.
    EXPECT_EQ(g.gen.Waveforms()[w][0], 103) << w;
    EXPECT_EQ(g.gen.Waveforms()[w][15], 103) << w;
    EXPECT_EQ(g.gen.Waveforms()[w][16], 153) << w;
    EXPECT_EQ(g.gen.Waveforms()[w][31], 153) << w;
  }
}

TEST(NullAudioOutput, Counts44100SamplesASecondOfTheCurrentClock) {
  VirtualClock clock;
  // The null output reads the current clock, which is global, so it is reset with nullptr at the
  // end.
  SetCurrentClock(&clock);
  auto output = device::MakeNullAudioOutput();
  clock.OnIdleCall(1000);  // time before the start does not count
  int16_t buffer[256] = {};
  ASSERT_TRUE(output->Start(buffer, 256, nullptr));
  EXPECT_EQ(output->SamplesPlayed(), 0u);
  clock.OnIdleCall(17);
  // 17 ms × 44100 / 1000 = 749.7, so 749. After 1000 ms in all the count is 44100, and Stop sets
  // it back to 0.
  EXPECT_EQ(output->SamplesPlayed(), 749u);  // 17 ms × 44.1, rounded down
  clock.OnIdleCall(983);
  EXPECT_EQ(output->SamplesPlayed(), 44100u);
  output->Stop();
  EXPECT_EQ(output->SamplesPlayed(), 0u);
  SetCurrentClock(nullptr);
}

}  // namespace
}  // namespace vorda::test
