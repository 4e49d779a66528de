// The synthesizer's channels and voices: levels, tempo, envelopes, samples,
// the sync rule, control events, portamento, vibrato, effects, the render
// window, the calibration signal and the noise waveform.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <set>

#include "resources/paths.h"
#include "runtime/memory_budget.h"
#include "sound/enveloper.h"
#include "sound/sound_test_support.h"
#include "sound/synth_tables.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

// Builds an envelope shape of 32 steps all at one level, so a note's loudness does not change as
// the envelope moves.
std::array<uint8_t, 32> Flat(uint8_t level) {
  std::array<uint8_t, 32> levels;
  levels.fill(level);
  return levels;
}

TEST(Enveloper, AChannelWhoseVolumeWasNeverSetIsSilent) {
  // Each case pairs whether a volume command comes first with whether the output must be all
  // zeros: without one the note is silent, yet the channel still reports Playing, so the silence
  // comes from the level and not from the track ending.
  const std::pair<bool, bool> cases[] = {{false, true}, {true, false}};  // volume set, silent
  for (const auto& [setVolume, silent] : cases) {
    SynthRig rig;
    TrackBytes track;
    if (setVolume) track.Volume(200);
    track.Note(45, 500);
    rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
    std::vector<int16_t> out = rig.RenderFromStart(800);
    EXPECT_EQ(AllSilent(out), silent) << setVolume;
    EXPECT_EQ(rig.synth.Channel(0).state, TrackState::Playing);
  }
}

TEST(Enveloper, TheTempoSetsTicksPerSample) {
  struct Case {
    int32_t tempo, samples;
    uint32_t ticks;
  };
  // The table fits ticks = tempo × samples / 120, rounded down: 180 × 4 / 120 = 6, and 65535 × 2 /
  // 120 = 1092.25 gives 1092; tempo 0 never counts a tick.
  const Case cases[] = {{120, 10, 10}, {240, 10, 20}, {60, 10, 5}, {180, 4, 6}, {0, 10, 0}, {65535, 2, 1092}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tempo);
    SynthRig rig;
    // The tempo command runs in the first sample, before its tick is counted.
    TrackBytes track;
    track.Tempo(c.tempo).Note(45, 60000);
    rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
    rig.RenderFromStart(c.samples);
    EXPECT_EQ(rig.synth.TickCounter(), c.ticks);
  }
}

TEST(Enveloper, AtTempo60OneTickEverySecondSample) {
  SynthRig rig;
  // Setting the tempo field directly skips the track, so the counter is the only thing that moves.
  rig.synth.tempo = 60;
  std::vector<uint32_t> ticks;
  for (int i = 0; i < 6; ++i) {
    // One sample per call with i as its index: at tempo 60 the counter goes up after every second
    // sample, first after sample 1.
    rig.synth.RenderSamples(0, 1, i);
    ticks.push_back(rig.synth.TickCounter());
  }
  EXPECT_EQ(ticks, (std::vector<uint32_t>{0, 1, 1, 2, 2, 3}));
}

TEST(Enveloper, ATiedNoteKeepsTheEnvelopeGoing) {
  // The second note starts at sample 100; the envelope moves 5 every second
  // sample. Untied it starts again from 0 there; tied it goes on from the
  // first note's start (sample 0).
  const std::pair<bool, uint16_t> cases[] = {{false, 5 * 24}, {true, 5 * 74}};
  for (const auto& [tied, position] : cases) {
    SCOPED_TRACE(tied);
    SynthRig rig;
    TrackBytes track;
    // Each length of 50 spans 100 samples, so the second note starts at sample 100.
    track.Volume(100).Note(45, 50);
    if (tied) track.Tie();
    track.Note(47, 50);
    rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
    rig.RenderFromStart(150);
    // Both expected positions are one step fewer than half the samples counted from where the
    // envelope started: 150 / 2 − 1 = 74 tied, and 50 / 2 − 1 = 24 untied.
    EXPECT_EQ(rig.synth.Channel(0).envelopePosition, position);
    // Tied or not, the pitch is the second note's; the tie flag is cleared once it has been used.
    EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[47]);
    EXPECT_FALSE(rig.synth.Channel(0).tie);
  }
}

TEST(Enveloper, TheEnvelopeStopsAtItsLastStep) {
  SynthRig rig;
  TrackBytes track;
  // The fastest envelope speed over 2000 samples is enough to reach the end of the envelope long
  // before the render stops.
  track.Volume(100).EnvelopeSpeed(255).Note(45, 60000);
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  rig.RenderFromStart(2000);
  // 65535 would be passed by one more step of 255: it stays below.
  EXPECT_GT(rig.synth.Channel(0).envelopePosition, 65535 - 255);
  // Shifting by 11 turns the position into one of 32 steps of 2048; 31 is the last.
  EXPECT_EQ(rig.synth.Channel(0).envelopePosition >> 11, 31);
}

// A WAV sample of 100 bytes, each a different level on a rising ramp that
// never touches the zero line, loaded into slot 96.
class SampleTone : public ::testing::Test {
 protected:
  void SetUp() override {
    // Levels 29, 31, …, 227: all odd, so none is 128, and each differs from the one before.
    for (int j = 0; j < 100; ++j) bytes.push_back(static_cast<uint8_t>(29 + 2 * j));
    file = folder.Write("ramp.wav", WavFile(44100, 8, 1, bytes));
  }
  // Renders a track on channel 0 that plays the sample with a flat
  // envelope at full volume.
  std::vector<int16_t> Play(SynthRig& rig, const std::vector<std::pair<int, int>>& notes, int32_t samples) {
    // Loads into slot 96 and selects it as the tone; the notes are appended to the fixture's
    // single track, so each test calls Play only once.
    rig.synth.LoadSample(ToKernelPath(file), 96);
    track.Tone(96).Volume(255).EnvelopeShape(0, Flat(15));
    for (auto [note, length] : notes) track.Note(note, length);
    rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
    return rig.RenderFromStart(samples);
  }

  TempDir folder;
  std::string file;
  std::vector<uint8_t> bytes;
  TrackBytes track;
};

// The first and last sample that sound in [from, to).
std::pair<int32_t, int32_t> SoundingSpan(const std::vector<int16_t>& out, int32_t from = 0, int32_t to = -1) {
  // A negative end means the whole vector; a span with no sound comes back as (-1, -1).
  if (to < 0) to = static_cast<int32_t>(out.size());
  int32_t first = -1, last = -1;
  for (int32_t i = from; i < to; ++i) {
    if (out[i] == 0) continue;
    if (first < 0) first = i;
    last = i;
  }
  return {first, last};
}

TEST_F(SampleTone, Note36PlaysTheSampleOnceAtItsRecordedRate) {
  SynthRig rig;
  // Renders 3000 samples into the vector returned by RenderFromStart.
  std::vector<int16_t> out = Play(rig, {{36, 2000}}, 3000);
  auto [first, last] = SoundingSpan(out);
  ASSERT_GE(first, 0);
  // 99 bytes (the last is left out) over 100 samples: one byte a sample.
  EXPECT_EQ(last - first + 1, 100);
  // The levels follow the ramp one after another, each step upwards.
  std::vector<int16_t> levels;
  for (int32_t i = first; i <= last; ++i)
    if (levels.empty() || out[i] != levels.back()) levels.push_back(out[i]);
  // 99 distinct levels, not 100: the slot drops the file's last byte.
  ASSERT_EQ(levels.size(), 99u);
  for (size_t j = 1; j < levels.size(); ++j) EXPECT_GT(levels[j], levels[j - 1]) << j;
  // Then it holds near its end, which is silence, and does not come round.
  uint32_t heldPhase = rig.synth.Channel(0).phase;
  rig.synth.RenderSamples(0, 1000, 3000);
  EXPECT_EQ(rig.synth.Channel(0).phase, heldPhase);
  EXPECT_TRUE(AllSilent(std::vector<int16_t>(rig.synth.Samples(), rig.synth.Samples() + 1000)));
}

TEST_F(SampleTone, AnOctaveUpPlaysTwiceAsFast) {
  SynthRig rig;
  // Note 48 is 12 above 36: the 100 sounding samples shrink to 50.
  auto [first, last] = SoundingSpan(Play(rig, {{48, 2000}}, 1000));
  EXPECT_EQ(last - first + 1, 50);
}

TEST_F(SampleTone, TheNextNotePlaysItAgainFromTheStart) {
  SynthRig rig;
  // Each length of 300 spans 600 samples, so the second note starts 600 samples after the first.
  std::vector<int16_t> out = Play(rig, {{36, 300}, {36, 300}}, 1200);
  auto [first, last] = SoundingSpan(out, 0, 600);
  ASSERT_GE(first, 0);
  EXPECT_LT(last, 500);  // silent well before the next note
  auto [again, againLast] = SoundingSpan(out, 600);
  // The second hearing starts exactly one note length later and lasts as long, from the same first
  // level.
  EXPECT_EQ(again - first, 600);
  EXPECT_EQ(againLast - again, last - first);
  EXPECT_EQ(out[again], out[first]);
}

TEST_F(SampleTone, TheSlotHoldsAPowerOfTwoBufferWithoutTheLastByte) {
  struct Case {
    std::vector<uint8_t> sample;
    std::vector<uint8_t> buffer;
    int32_t shift;
  };
  // The buffer keeps every byte but the last, padded with 128 up to a power of two of at least 4;
  // the shift is that power: 8 bytes give 3, 4 give 2.
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 128, 128, 128, 128}, 3},
      {{1, 2, 3, 4}, {1, 2, 3, 128}, 2},
      {{9}, {128, 128, 128, 128}, 2},  // at least 4 bytes, so the phase's top bits index inside
  };
  for (const Case& c : cases) {
    SynthRig rig;
    rig.synth.LoadSample(ToKernelPath(folder.Write("s.wav", WavFile(44100, 8, 1, c.sample))), 100);
    EXPECT_EQ(rig.synth.Slot(100).buffer, c.buffer);
    EXPECT_EQ(rig.synth.Slot(100).shift, c.shift);
  }
}

TEST_F(SampleTone, LoadingSwitchesTheChannelsOfThatToneToWaveform0) {
  SynthRig rig;
  // Slot 100 now holds the ramp; channels 2 and 3 select it, channel 4 selects an ordinary
  // waveform.
  rig.synth.LoadSample(ToKernelPath(file), 100);
  rig.synth.SelectTone(2, 100);
  rig.synth.SelectTone(3, 100);
  // Channel 3 ends with tone number 101 but its waveform still points at slot 100's buffer.
  rig.synth.SelectTone(3, 101);  // an empty slot: the tone number changes, the buffer stays
  rig.synth.SelectTone(4, 7);
  ASSERT_TRUE(rig.synth.Channel(2).sampleMode);
  ASSERT_EQ(rig.synth.Channel(3).waveform, rig.synth.Slot(100).buffer.data());

  // Reloading slot 100 resets both channels that were using its buffer, channel 3 included, to
  // tone 0 and waveform 0; channel 4 keeps tone 7.
  rig.synth.LoadSample(ToKernelPath(folder.Write("other.wav", WavFile(44100, 8, 1, {1, 2, 3}))), 100);
  for (int32_t c : {2, 3}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(rig.synth.Channel(c).tone, 0);
    EXPECT_EQ(rig.synth.Channel(c).waveform, rig.synth.Waveforms()[0].data());
    EXPECT_FALSE(rig.synth.Channel(c).sampleMode);
  }
  EXPECT_EQ(rig.synth.Channel(4).tone, 7);
}

TEST_F(SampleTone, AFileThatIsNotASampleLeavesTheSlot) {
  SynthRig rig;
  rig.synth.LoadSample(ToKernelPath(file), 100);
  std::vector<uint8_t> before = rig.synth.Slot(100).buffer;
  rig.synth.SelectTone(1, 100);
  // A file that exists but is not a sample leaves the slot's buffer as it was.
  rig.synth.LoadSample(ToKernelPath(folder.Write("text.wav", "just text")), 100);
  EXPECT_EQ(rig.synth.Slot(100).buffer, before);
  EXPECT_EQ(rig.synth.Channel(1).tone, 0);  // switched before the load, as for any load
  // A missing file changes nothing at all; tones outside 96-111 are ignored.
  rig.synth.SelectTone(1, 100);
  // A file that does not exist leaves even the channel's tone alone.
  rig.synth.LoadSample(ToKernelPath(folder.Path() + "/missing.wav"), 100);
  EXPECT_EQ(rig.synth.Channel(1).tone, 100);
  // Slots 112 and 95 lie outside 96–111, so neither load lands in slot 111 or anywhere else.
  rig.synth.LoadSample(ToKernelPath(file), 112);
  rig.synth.LoadSample(ToKernelPath(file), 95);
  EXPECT_TRUE(rig.synth.Slot(111).buffer.empty());
}

TEST_F(SampleTone, AMissingNameIsLookedForInTheProgramFolder) {
  // The program folder is global state, so it is saved here and put back at the end.
  std::string saved = ProgramFolder();
  SetProgramFolder(ToKernelPath(folder.Path()));
  SynthRig rig;
  // The name uses backslashes and is relative; it is found only once the file exists under the
  // program folder.
  rig.synth.LoadSample("sounds\\nowhere-else.wav", 97);
  EXPECT_TRUE(rig.synth.Slot(97).buffer.empty());
  folder.Write("sounds/nowhere-else.wav", WavFile(44100, 8, 1, {1, 2, 3}));
  rig.synth.LoadSample("sounds\\nowhere-else.wav", 97);
  // Three bytes lose the last and are padded with 128 to four.
  EXPECT_EQ(rig.synth.Slot(97).buffer, (std::vector<uint8_t>{1, 2, 128, 128}));
  SetProgramFolder(saved);
}

TEST(Enveloper, SelectToneIgnoresTonesAbove111) {
  SynthRig rig;
  rig.synth.SelectTone(0, 12);
  // Tones 112 and -1 are ignored: tone 12 and its waveform stay.
  rig.synth.SelectTone(0, 112);
  rig.synth.SelectTone(0, -1);
  EXPECT_EQ(rig.synth.Channel(0).tone, 12);
  EXPECT_EQ(rig.synth.Channel(0).waveform, rig.synth.Waveforms()[12].data());
  // An empty sample slot changes the tone number but keeps the previous waveform and does not
  // switch to sample mode.
  rig.synth.SelectTone(0, 105);  // an empty slot
  EXPECT_EQ(rig.synth.Channel(0).tone, 105);
  EXPECT_EQ(rig.synth.Channel(0).waveform, rig.synth.Waveforms()[12].data());
  EXPECT_FALSE(rig.synth.Channel(0).sampleMode);
}

TEST(Enveloper, NotesTakeTheDetunedIncrement) {
  // Each detune value is expected to come through unchanged, 127 included.
  const std::pair<int, int32_t> cases[] = {{0, 0}, {10, 10}, {-20, -20}, {127, 127}};
  for (const auto& [detune, expectedDetune] : cases) {
    SynthRig rig;
    TrackBytes track;
    track.Detune(detune).Note(45, 10);
    rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
    rig.RenderFromStart(1);
    uint32_t inc = NoteIncrements()[45];
    // The expected increment is the note's own plus detune times one 2048th of it, that 2048th
    // rounded down before multiplying.
    EXPECT_EQ(rig.synth.Channel(0).increment, inc + static_cast<uint32_t>(expectedDetune * int32_t(inc / 2048)))
        << detune;
  }
}

struct SyncCase {
  const char* what;
  // When absent, only channels 0 and 1 have tracks.
  std::optional<TrackBytes> third;  // channel 2
  int32_t releasedAt;               // the sample whose commands release the two
};

TEST(Enveloper, TwoWaitingChannelsGoOnTogetherOnceNoChannelPlays) {
  const SyncCase cases[] = {
      {"the other channels have no track", std::nullopt, 60},
      {"a third channel plays on, then ends", TrackBytes().Note(45, 100).End(), 200},
      {"a third channel plays on, then waits too", TrackBytes().Note(45, 100).Sync().End(), 200},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.what);
    SynthRig rig;
    TrackBytes a, b;
    a.Volume(50).Note(45, 10).Sync().Note(50, 10).End();
    b.Volume(50).Note(45, 30).Sync().Note(52, 10).End();
    rig.synth.AssignTrack(0, a.bytes.data(), a.Size());
    rig.synth.AssignTrack(1, b.bytes.data(), b.Size());
    if (c.third) rig.synth.AssignTrack(2, c.third->bytes.data(), c.third->Size());

    // Renders samples 0 to 40: channel 0's first note (20 samples) has ended and it waits, while
    // channel 1 is still in its note.
    rig.RenderOneByOne(41);
    EXPECT_EQ(rig.synth.Channel(0).state, TrackState::Waiting);
    EXPECT_EQ(rig.synth.Channel(1).state, TrackState::Playing);
    EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[45]);

    // Renders samples 41 up to the releasing one: both channels play again but still hold note 45.
    rig.RenderOneByOne(c.releasedAt - 40, 41);  // through the releasing sample
    EXPECT_EQ(rig.synth.Channel(0).state, TrackState::Playing);
    EXPECT_EQ(rig.synth.Channel(1).state, TrackState::Playing);
    EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[45]);
    EXPECT_EQ(rig.synth.Channel(1).increment, NoteIncrements()[45]);

    // The new notes only take effect in the following sample, and in the same one for both
    // channels.
    rig.RenderOneByOne(1, c.releasedAt + 1);  // both start their next note in the same sample
    EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[50]);
    EXPECT_EQ(rig.synth.Channel(1).increment, NoteIncrements()[52]);
  }
}

TEST(Enveloper, StoppingAChannelReleasesTheWaitingOnes) {
  SynthRig rig;
  TrackBytes a, b;
  a.Sync().Note(50, 10);
  b.Note(45, 1000);
  rig.synth.AssignTrack(0, a.bytes.data(), a.Size());
  rig.synth.AssignTrack(1, b.bytes.data(), b.Size());
  rig.RenderOneByOne(5);
  ASSERT_EQ(rig.synth.Channel(0).state, TrackState::Waiting);
  // Stopping the only channel still playing releases channel 0, which then runs its next command
  // on the very next tick.
  rig.synth.StopChannel(1);
  EXPECT_EQ(rig.synth.Channel(1).state, TrackState::Stopped);
  EXPECT_EQ(rig.synth.Channel(0).state, TrackState::Playing);
  EXPECT_EQ(rig.synth.Channel(0).nextEventTick, rig.synth.TickCounter() + 1);
}

TEST(Enveloper, QueuedEventsApplyAtTheirSampleTime) {
  SynthRig rig;
  // Judged by the results, type 2 sets the volume and type 1 the increment, at the given sample
  // index.
  rig.synth.QueueEvent(0, 2, 100, 1000);
  rig.synth.QueueEvent(0, 1, 150, 4321);
  rig.synth.QueueEvent(0, 7, 160, 99);  // another type does nothing more
  // Queueing any event puts the channel under direct control at once, before anything is rendered.
  EXPECT_TRUE(rig.synth.Channel(0).directControl);
  rig.RenderOneByOne(100);  // event clock 0..99
  EXPECT_EQ(rig.synth.Channel(0).volume, 0);
  rig.RenderOneByOne(1, 100);
  EXPECT_EQ(rig.synth.Channel(0).volume, 1000);
  EXPECT_EQ(rig.synth.Channel(0).increment, 0u);
  rig.RenderOneByOne(60, 101);
  EXPECT_EQ(rig.synth.Channel(0).increment, 4321u);
  EXPECT_EQ(rig.synth.Channel(0).volume, 1000);
  // With every event applied the queue is empty: head meets tail.
  EXPECT_EQ(rig.synth.Channel(0).eventHead, rig.synth.Channel(0).eventTail);
}

TEST(Enveloper, AQueueHoldsAtMost63Events) {
  SynthRig rig;
  // Volumes 1 to 70 at sample times 0 to 69; a final volume of 63 means only the first 63 events
  // were kept.
  for (int32_t i = 0; i < 70; ++i) rig.synth.QueueEvent(3, 2, i, i + 1);
  rig.RenderOneByOne(1, 1000);
  EXPECT_EQ(rig.synth.Channel(3).volume, 63);
}

TEST(Enveloper, EventsForChannelsOutside0To9AreIgnored) {
  SynthRig rig;
  rig.synth.QueueEvent(-1, 2, 0, 5);
  rig.synth.QueueEvent(10, 2, 0, 5);
  // Neither out-of-range channel number reaches any of the tone channels.
  for (int32_t c = 0; c < kToneChannels; ++c) EXPECT_FALSE(rig.synth.Channel(c).directControl) << c;
}

TEST(Enveloper, UnderDirectControlNotesAreIgnored) {
  SynthRig rig;
  TrackBytes track;
  track.Note(50, 10).Rest(10).Note(51, 10);
  // Queued before the track is assigned; both events apply at sample 0.
  rig.synth.QueueEvent(0, 1, 0, 12345);
  rig.synth.QueueEvent(0, 2, 0, 3000);
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  std::vector<int16_t> out = rig.RenderFromStart(50);
  // The track's notes and rest change neither the queued increment nor the rest flag, and the
  // queued volume keeps the output sounding.
  EXPECT_EQ(rig.synth.Channel(0).increment, 12345u);
  EXPECT_FALSE(rig.synth.Channel(0).rest);
  EXPECT_FALSE(AllSilent(out));
}

TEST(Enveloper, StartEndsDirectControlAndEmptiesTheQueues) {
  SynthRig rig;
  rig.synth.QueueEvent(4, 2, 500, 1);
  rig.synth.Start();
  EXPECT_FALSE(rig.synth.Channel(4).directControl);
  EXPECT_EQ(rig.synth.Channel(4).eventHead, rig.synth.Channel(4).eventTail);
}

TEST(Enveloper, TheMasterVolumeScalesBelow256) {
  // A channel under direct control at volume 2000 on the default square
  // wave (103 and 153): 2000 × 103 div 2048 − 2000 div 16 = −25, and 24.
  struct Case {
    int32_t master;
    int16_t low, high;
  };
  // Masters of 256 and above give the full level; 128 halves it, −25 to −12 and 24 to 12 after
  // rounding; zero and negatives give silence.
  const Case cases[] = {{256, -25, 24}, {1000, -25, 24}, {128, -12, 12}, {0, 0, 0}, {-5, 0, 0}, {INT32_MIN, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    SynthRig rig;
    rig.synth.masterVolume = c.master;
    rig.synth.QueueEvent(0, 2, 0, 2000);
    rig.synth.QueueEvent(0, 1, 0, 1u << 27);  // 1/32 of a cycle a sample: each byte once
    std::vector<int16_t> out = rig.RenderFromStart(32);
    // Samples 0–15 read the wave's low bytes and 16–31 its high ones.
    EXPECT_EQ(out[0], c.low);
    EXPECT_EQ(out[15], c.low);
    EXPECT_EQ(out[16], c.high);
    EXPECT_EQ(out[31], c.high);
  }
}

TEST(Enveloper, ASlideMovesTheIncrementInAStraightLine) {
  SynthRig rig;
  TrackBytes track;
  // A slide of length 100 spans 200 samples at the default tempo.
  track.Volume(100).Slide(36, 48, 100).Note(40, 10);  // 200 ticks
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  double from = NoteIncrements()[36], to = NoteIncrements()[48];
  uint32_t previous = 0;
  for (int32_t k = 0; k < 200; ++k) {
    rig.synth.RenderSamples(0, 1, k);
    uint32_t inc = rig.synth.Channel(0).increment;
    if (k == 0) continue;  // the slide starts in the commands of sample 0
    EXPECT_GE(inc, previous) << k;
    // Within 0.1 % of the straight line from note 36's increment to note 48's at sample k of 200.
    EXPECT_NEAR(inc, from + (to - from) * k / 200, to * 0.001) << k;
    previous = inc;
  }
  rig.synth.RenderSamples(0, 1, 200);  // the next note ends the slide
  EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[40]);
  EXPECT_EQ(rig.synth.Channel(0).portamentoLength, -1);
}

TEST(Enveloper, ASlideWithNotesOutsideTheTableDoesNothingButWait) {
  SynthRig rig;
  TrackBytes track;
  // Note 96 lies outside the increment table, so the slide sets no pitch.
  track.Volume(100).Note(45, 5).Slide(36, 96, 100).Note(40, 10);
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  rig.RenderFromStart(150);
  EXPECT_EQ(rig.synth.Channel(0).increment, NoteIncrements()[45]);
  EXPECT_EQ(rig.synth.Channel(0).portamentoLength, -1);
  // 210 = 10 ticks for the note of length 5 plus 200 for the slide's wait.
  EXPECT_EQ(rig.synth.Channel(0).nextEventTick, 210u);
}

TEST(Enveloper, VibratoWaitsItsDelayCountedDownByTheTempo) {
  // Channel 0 has vibrato after a delay of 44,100 units; channel 1 plays the
  // same note plainly. Their phases agree until the delay has run out:
  // 44100 / 120 ≈ 368 samples at tempo 120, half that at tempo 240.
  const std::pair<int, int32_t> cases[] = {{120, 368}, {240, 184}};
  for (const auto& [tempo, delay] : cases) {
    SCOPED_TRACE(tempo);
    SynthRig rig;
    TrackBytes a, b;
    a.Tempo(tempo).Volume(100).Vibrato(1, 8, 20).VibratoDelay(1).Note(45, 60000);
    b.Volume(100).Note(45, 60000);
    rig.synth.AssignTrack(0, a.bytes.data(), a.Size());
    rig.synth.AssignTrack(1, b.bytes.data(), b.Size());
    // Renders through the delay's last sample: channel 0's vibrato has not moved its phase yet.
    rig.RenderFromStart(delay + 1);
    EXPECT_EQ(rig.synth.Channel(0).phase, rig.synth.Channel(1).phase);
    // A further 1000 samples with the vibrato running make the phases part.
    rig.synth.RenderSamples(0, 1000, 0);
    EXPECT_NE(rig.synth.Channel(0).phase, rig.synth.Channel(1).phase);
  }
}

TEST(Enveloper, WhenAllNineVoicesAreBusyVoice9IsReplaced) {
  SynthRig rig;
  // Eleven separate buffers, so each voice can be told apart by its pointer.
  std::vector<std::vector<uint8_t>> sounds(11, std::vector<uint8_t>(1000, 140));
  for (int32_t i = 0; i < 9; ++i) rig.synth.PlayEffect(sounds[i].data(), 1000, 10, false);
  // Nine effects fill voices 1 to 9 in order.
  for (int32_t v = 1; v <= 9; ++v) EXPECT_EQ(rig.synth.Voice(v).pointer, sounds[v - 1].data()) << v;
  // A tenth effect with all nine busy takes voice 9; voice 8 keeps its own.
  rig.synth.PlayEffect(sounds[9].data(), 1000, 10, true);
  EXPECT_EQ(rig.synth.Voice(9).pointer, sounds[9].data());
  EXPECT_EQ(rig.synth.Voice(9).loopLength, 1000);
  EXPECT_EQ(rig.synth.Voice(8).pointer, sounds[7].data());
  EXPECT_EQ(rig.synth.Voice(0).remaining, 0);  // voice 0 is never used
  // A voice whose one-shot has ended is free again.
  rig.synth.StopAllEffects();
  // A 5-byte one-shot in voice 1, rendered to its end, frees voice 1 for the next effect.
  rig.synth.PlayEffect(sounds[10].data(), 5, 10, false);
  rig.RenderFromStart(5);
  rig.synth.PlayEffect(sounds[0].data(), 1000, 10, false);
  EXPECT_EQ(rig.synth.Voice(1).pointer, sounds[0].data());
}

TEST(Enveloper, EffectsLoopOrEnd) {
  const std::vector<uint8_t> sound = {138, 148, 158};  // +10, +20, +30
  // Each byte less 128 times the volume of 2: 10 × 2 = 20, 20 × 2 = 40, 30 × 2 = 60; a one-shot
  // then falls silent, a loop starts again.
  const std::pair<bool, std::vector<int16_t>> cases[] = {
      {false, {20, 40, 60, 0, 0, 0, 0}},
      {true, {20, 40, 60, 20, 40, 60, 20}},
  };
  for (const auto& [loop, expected] : cases) {
    SynthRig rig;
    rig.synth.PlayEffect(sound.data(), 3, 2, loop);
    EXPECT_EQ(rig.RenderFromStart(7), expected) << loop;
  }
}

TEST(Enveloper, StoppingLoopingEffectsLeavesOneShots) {
  SynthRig rig;
  std::vector<uint8_t> sound(100, 200);
  rig.synth.PlayEffect(sound.data(), 100, 1, true);
  rig.synth.PlayEffect(sound.data(), 100, 1, false);
  // The looping effect went to voice 1 and the one-shot to voice 2.
  rig.synth.StopLoopingEffects();
  EXPECT_EQ(rig.synth.Voice(1).remaining, 0);
  EXPECT_EQ(rig.synth.Voice(2).remaining, 100);
}

TEST(Enveloper, TheSumIsClipped) {
  SynthRig rig;
  std::vector<uint8_t> loud(4, 255), quiet(4, 0);
  rig.synth.PlayEffect(loud.data(), 4, 1000, false);
  rig.synth.PlayEffect(quiet.data(), 2, 0, false);
  // 127 × 1000 = 127000 clips to 32767; the second effect, at volume 0, adds nothing.
  EXPECT_EQ(rig.RenderFromStart(1)[0], 32767);
  SynthRig low;
  low.synth.PlayEffect(quiet.data(), 4, 1000, false);
  // −128 × 1000 = −128000 clips to −32768.
  EXPECT_EQ(low.RenderFromStart(1)[0], -32768);
}

// A ramp that never sits on the zero line, as an effect's bytes.
std::vector<uint8_t> Ramp(int32_t length) {
  std::vector<uint8_t> bytes;
  // Bytes 129 to 248, repeating every 120: each gives a non-zero level of 1 to 120.
  for (int32_t k = 0; k < length; ++k) bytes.push_back(static_cast<uint8_t>(129 + k % 120));
  return bytes;
}

TEST(Enveloper, AnEffectIsMixedAtOnceIntoWhatIsRenderedAhead) {
  SynthRig rig;
  rig.synth.renderAhead = 4000;
  rig.synth.effectDelay = 2000;
  rig.synth.Start();
  rig.synth.Render();  // the first fill
  rig.device->Advance(2205);
  rig.synth.Render();
  // After the device has moved 2205 samples, rendering reaches 2205 + 4000 = 6205.
  ASSERT_EQ(rig.synth.RenderEnd(), 2205 + 4000);
  std::vector<uint8_t> effect = Ramp(6000);
  rig.synth.PlayEffect(effect.data(), 6000, 3, false);
  // From the device's position plus the delay up to the render end.
  const int16_t* samples = rig.synth.Samples();
  EXPECT_EQ(samples[2205 + 1999], 0);
  // The effect starts at the device position plus the delay, 2205 + 2000 = 4205, and fills 2000
  // samples up to the render end, leaving 6000 − 2000 = 4000 to play.
  for (int32_t k = 0; k < 2000; ++k) ASSERT_EQ(samples[4205 + k], (effect[k] - 128) * 3) << k;
  EXPECT_EQ(samples[6205], 0);
  EXPECT_EQ(rig.synth.Voice(1).remaining, 4000);
  // The next render goes on with it from there.
  rig.device->Advance(2205);
  rig.synth.Render();
  // The next render goes on from 6205 with byte 2000 of the effect, with no gap.
  for (int32_t k = 0; k < 2205; ++k) ASSERT_EQ(samples[6205 + k], (effect[2000 + k] - 128) * 3) << k;
}

TEST(Enveloper, AnEffectWhoseDelayLiesPastTheRenderEndStartsWithTheNextRender) {
  SynthRig rig;
  rig.synth.renderAhead = 4000;
  rig.synth.effectDelay = 5000;
  rig.synth.Start();
  rig.synth.Render();
  rig.device->Advance(2205);
  rig.synth.Render();
  std::vector<uint8_t> effect = Ramp(100);
  // 2205 + 5000 = 7205 lies past the render end of 6205, so nothing is mixed yet and all 100 bytes
  // remain.
  rig.synth.PlayEffect(effect.data(), 100, 1, false);
  EXPECT_EQ(rig.synth.Voice(1).remaining, 100);
  rig.device->Advance(2205);
  rig.synth.Render();
  const int16_t* samples = rig.synth.Samples();
  // The effect begins where the next render begins, 6205, rather than at the device position plus
  // the delay.
  for (int32_t k = 0; k < 100; ++k) ASSERT_EQ(samples[6205 + k], effect[k] - 128) << k;
}

TEST(Enveloper, AnEffectPlayedRightAfterAStartPlaysWhole) {
  // Nothing is rendered yet: the effect fills the silent stretch up to
  // where rendering begins, and rendering goes on from there without a
  // seam, also for an effect longer than the render-ahead.
  SynthRig rig;
  rig.synth.SetBufferSize(44100);
  rig.synth.effectDelay = 1000;
  rig.synth.Start();
  std::vector<uint8_t> effect = Ramp(30000);
  rig.synth.PlayEffect(effect.data(), 30000, 1, false);
  std::vector<int16_t> heard(44100);
  // Twenty rounds of 2205 samples hear the whole 44100-sample buffer once.
  for (int32_t done = 0; done < 44100; done += 2205) {
    rig.synth.Render();
    rig.device->Play(heard.data() + done, 2205);
  }
  for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(heard[i], 0) << i;
  // The effect is heard whole from sample 1000, the delay, through sample 30999.
  for (int32_t k = 0; k < 30000; ++k) ASSERT_EQ(heard[1000 + k], effect[k] - 128) << k;
  for (int32_t i = 31000; i < 44100; ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST(Enveloper, RenderingStaysWithinTheRenderAhead) {
  SynthRig rig;
  rig.synth.SetBufferSize(44100);
  rig.synth.Start();
  rig.synth.Render();  // the first fill: one sample, just before the render-ahead
  // With the default settings the first fill renders the single sample 19998 to 19999.
  EXPECT_EQ(rig.synth.RenderStart(), 19998);
  EXPECT_EQ(rig.synth.RenderEnd(), 19999);
  rig.device->Advance(2205);
  rig.synth.Render();
  EXPECT_EQ(rig.synth.RenderStart(), 19999);
  // The next render starts where the first ended and reaches the device position plus 20000.
  EXPECT_EQ(rig.synth.RenderEnd(), 2205 + 20000);
  EXPECT_EQ(rig.synth.RenderLag(), rig.synth.PlayPosition() - 19999);
  // A render-ahead of the whole buffer or more stays short of the device.
  rig.synth.renderAhead = 100000;
  rig.device->Advance(2205);
  rig.synth.Render();
  // The render end is held to the device position plus the buffer size less one: 4410 + 44099.
  EXPECT_EQ(rig.synth.RenderEnd(), 4410 + 44099);
}

TEST(Enveloper, NothingRendersWhileStoppedOrFailed) {
  SynthRig rig;
  // Without Start nothing renders.
  rig.synth.Render();
  EXPECT_EQ(rig.synth.RenderEnd(), 0);
  // This rig's audio output is set up to fail, so Start does not get the synthesizer running.
  SynthRig failing(std::make_unique<device::ManualAudioOutput>("none"));
  failing.synth.Start();
  failing.synth.Render();
  std::vector<uint8_t> sound(10, 200);
  failing.synth.PlayEffect(sound.data(), 10, 1, false);
  // A failed start also refuses effects: voice 1 holds nothing.
  EXPECT_EQ(failing.synth.Voice(1).remaining, 0);
  EXPECT_EQ(failing.synth.RenderEnd(), 0);
  EXPECT_EQ(failing.synth.PlayPosition(), 0);
}

TEST(Enveloper, TheCalibrationSignalIsATriangleOfBursts) {
  struct Case {
    int32_t offset;
    std::vector<std::pair<int32_t, int16_t>> samples;  // index, value
  };
  // N = 1000, width 100, the device at index 300: the centre is
  // (300 + offset) mod 1000.
  const Case cases[] = {
      {-50,  // centre 250
       {{250, 0}, {249, 19800}, {240, 18000}, {200, 10000}, {160, 0}, {150, 0}, {310, 8000}, {340, 2000}, {350, 0},
        {0, 0}}},
      {-280,  // centre 20: the triangle wraps round the end of the buffer
       {{20, 20000}, {0, 16000}, {990, 0}, {940, 4000}, {949, 5800}, {930, 2000}, {960, 0}, {49, 14200}, {50, 0}}},
      {1700,  // centre 0
       {{0, 20000}, {10, 18000}, {999, 0}, {995, 0}, {949, 9800}, {940, 8000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    SynthRig rig;
    rig.synth.SetBufferSize(1000);
    rig.synth.Start();
    // Advancing 2300 samples in a 1000-sample buffer puts the device at index 300.
    rig.device->Advance(2300);
    rig.synth.calibrationWidth = 100;
    rig.synth.positionOffset = c.offset;
    rig.synth.Render();
    // Every non-zero probe reads 20000 less 200 per sample of distance from the centre, counted
    // round the buffer's end: index 310 is 60 from 250, giving 8000; 949 is 71 from 20, giving
    // 5800; the zero probes lie in the gaps between bursts.
    for (auto [index, value] : c.samples) EXPECT_EQ(rig.synth.Samples()[index], value) << index;
  }
}

TEST(Enveloper, TheNoiseWaveformGetsTheSameBytesFrom90To167EveryTime) {
  // Two separate rigs must build the same noise, so it cannot depend on anything that differs
  // between them.
  SynthRig a, b;
  a.RenderFromStart(1000);
  b.RenderFromStart(1000);
  const auto& noise = a.synth.Waveforms()[95];
  EXPECT_EQ(noise, b.synth.Waveforms()[95]);
  std::set<uint8_t> seen;
  for (uint8_t v : noise) {
    EXPECT_GE(v, 90);
    EXPECT_LE(v, 167);
    seen.insert(v);
  }
  // More than 10 distinct values, so the waveform is not flat.
  EXPECT_GT(seen.size(), 10u);
}

// The strength of one frequency in the samples (one term of a DFT).
double Strength(const std::vector<int16_t>& samples, double hertz) {
  // Sums the samples against a cosine and a sine at this frequency, with 44100 samples a second;
  // the magnitude is not scaled and serves only to compare frequencies over the same samples.
  double re = 0, im = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    double angle = 2 * M_PI * hertz * static_cast<double>(i) / 44100.0;
    re += samples[i] * std::cos(angle);
    im += samples[i] * std::sin(angle);
  }
  return std::hypot(re, im);
}

TEST(Enveloper, Note45OnASineWaveSoundsAt440Hz) {
  std::array<uint8_t, 32> sine;
  // One cycle of a sine in 32 bytes, swinging 100 either side of 128.
  for (int k = 0; k < 32; ++k) sine[k] = static_cast<uint8_t>(std::lround(128 + 100 * std::sin(2 * M_PI * k / 32)));
  SynthRig rig;
  TrackBytes track;
  track.Waveform(0, sine).EnvelopeShape(0, Flat(15)).Volume(255).Note(45, 30000);
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  std::vector<int16_t> out = rig.RenderFromStart(8820);
  // The first 100 samples are dropped; 8720 remain to be measured.
  out.erase(out.begin(), out.begin() + 100);
  double best = 0, bestHertz = 0;
  // 440 must beat its neighbours, its octaves and other notes around it.
  for (double hertz : {110.0, 220.0, 392.0, 415.3, 430.0, 440.0, 450.0, 466.2, 493.9, 660.0, 880.0, 1320.0}) {
    double s = Strength(out, hertz);
    if (s > best) {
      best = s;
      bestHertz = hertz;
    }
  }
  EXPECT_EQ(bestHertz, 440.0);
}

TEST(Enveloper, RenderingTakesNothingFromTheHeap) {
  SynthRig rig;
  std::vector<TrackBytes> tracks(kToneChannels);
  for (int32_t c = 0; c < kToneChannels; ++c) {
    // Every tone channel uses its own tone, vibrato and slides, so rendering exercises these paths
    // on all channels at once.
    tracks[c].Volume(60).Tone(c).Vibrato(1, 4, 3).VibratoDelay(0);
    for (int32_t n = 0; n < 8; ++n) tracks[c].Note(30 + c + n, 400).Slide(30 + n, 40 + n, 300);
    // A jump backwards, after which every channel is still playing at the end (checked below).
    tracks[c].Jump(-(8 * 8));
    rig.synth.AssignTrack(c, tracks[c].bytes.data(), tracks[c].Size());
  }
  std::vector<uint8_t> sound = Ramp(5000);
  rig.synth.SetBufferSize(44100);
  rig.synth.Start();
  // Nine looping effects keep every voice busy throughout.
  for (int32_t v = 0; v < 9; ++v) rig.synth.PlayEffect(sound.data(), 5000, 20, true);
  // The first render happens before the limit is pinned.
  rig.synth.Render();

  size_t limit = MemoryLimit();
  bool allocated = false;
  // With the limit pinned at the memory now in use, any allocation during the renders is expected
  // to throw std::bad_alloc, which the catch records.
  SetMemoryLimit(MemoryInUse());
  try {
    for (int32_t i = 0; i < 40; ++i) {
      rig.device->Advance(2205);
      rig.synth.Render();
    }
  } catch (const std::bad_alloc&) {
    allocated = true;
  }
  // The old limit is restored before the checks, so the test framework can allocate again.
  SetMemoryLimit(limit);
  EXPECT_FALSE(allocated);
  for (int32_t c = 0; c < kToneChannels; ++c) EXPECT_EQ(rig.synth.Channel(c).state, TrackState::Playing) << c;
}

}  // namespace
}  // namespace vorda::test
