// The byte commands of a channel's track: what each sets, the bytes that
// stop a channel, jumps, and tracks that end in the middle of a command.
#include <gtest/gtest.h>

#include "resources/paths.h"
#include "sound/enveloper.h"
#include "sound/sound_test_support.h"
#include "sound/synth_tables.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

// Plays a track on channel 0 for `samples` samples. The track's bytes are
// copied into a block of exactly their size, so that reading past its end
// is caught by the address sanitizer.
struct TrackRun {
  // The track is copied into the `bytes` member before the synth is given a pointer to it. `bytes`
  // is declared before `rig`, so it is built first and destroyed last, and the pointer stays valid
  // for the rig's whole life. Rendering one sample by default runs every command up to the first
  // note that waits.
  explicit TrackRun(const TrackBytes& track, int32_t samples = 1) : bytes(track.bytes) {
    rig.synth.AssignTrack(0, bytes.data(), static_cast<int32_t>(bytes.size()));
    rig.RenderFromStart(samples);
  }
  const ToneChannel& channel() const { return rig.synth.Channel(0); }
  std::vector<uint8_t> bytes;
  SynthRig rig;
};

// Each byte sits between a volume command and a note. It is the byte at which the track halts: 255
// ends it, and the others are bytes that no command begins with.
TEST(TrackCommands, EndAndUnknownBytesStopTheChannel) {
  for (int b : std::initializer_list<int>{255, 96, 97, 98, 'a', 'b', 'x', 'y', 'z', 127, 200, 254}) {
    SCOPED_TRACE(b);
    TrackRun run(TrackBytes().Volume(10).Byte(static_cast<uint8_t>(b)).Note(45, 10));
    EXPECT_EQ(run.channel().state, TrackState::Stopped);
    EXPECT_EQ(run.channel().volume, 10);  // what came before ran
    EXPECT_EQ(run.channel().increment, 0u);  // what came after did not
  }
}

TEST(TrackCommands, ATrackRunsItsCommandsUntilANoteWaits) {
  TrackRun run(TrackBytes()
                   .Nothing()
                   .Volume(7)
                   .EnvelopeSpeed(9)
                   .SecondVolume(33)
                   .Detune(-3)
                   .Envelope(4)
                   .Note(45, 10)
                   .Volume(99));
  // After one sample the channel waits on the note; the Volume(99) behind it has not run yet.
  EXPECT_EQ(run.channel().state, TrackState::Playing);
  EXPECT_EQ(run.channel().volume, 7);
  EXPECT_EQ(run.channel().envelopeSpeed, 9);
  EXPECT_EQ(run.channel().secondVolume, 33);
  EXPECT_EQ(run.channel().detune, -3);
  EXPECT_EQ(run.channel().envelope, 4);
  EXPECT_EQ(run.channel().nextEventTick, 20u);  // the length counts two ticks
  // The constructor rendered tick 0, and these 19 samples reach tick 19. The note still waits, so
  // the volume is 7; the next sample reaches tick 20 and runs Volume(99).
  run.rig.RenderFromStart(19);
  EXPECT_EQ(run.channel().volume, 7);
  run.rig.RenderFromStart(1);
  EXPECT_EQ(run.channel().volume, 99);
}

TEST(TrackCommands, OperandsOutsideTheirRangeAreIgnored) {
  std::array<uint8_t, 32> levels;
  levels.fill(200);
  // Envelope 16, tone 112, waveform 96 and envelope shape 16 are rejected, so the earlier 3 and 9
  // stay in place. The 32 level bytes of each rejected shape are still consumed, so the note after
  // them is read as a note.
  TrackRun run(TrackBytes()
                   .Envelope(3)
                   .Envelope(16)
                   .Tone(9)
                   .Tone(112)
                   .Waveform(96, levels)
                   .EnvelopeShape(16, levels)
                   .Note(45, 1));
  EXPECT_EQ(run.channel().envelope, 3);
  EXPECT_EQ(run.channel().tone, 9);
  EXPECT_EQ(run.channel().state, TrackState::Playing);  // the skipped bytes were stepped over
  EXPECT_EQ(run.channel().increment, NoteIncrements()[45]);
}

TEST(TrackCommands, RedefineWaveformsAndEnvelopes) {
  std::array<uint8_t, 32> levels;
  // Levels 0, 8, 16 … 248. The waveform keeps them as given, while the envelope caps them: level 8
  // at index 1 stays 8, and 16 at index 2 becomes 15.
  for (int j = 0; j < 32; ++j) levels[j] = static_cast<uint8_t>(j * 8);
  TrackRun run(TrackBytes().Waveform(17, levels).EnvelopeShape(5, levels).End());
  for (int j = 0; j < 32; ++j) {
    EXPECT_EQ(run.rig.synth.Waveforms()[17][j], j * 8) << j;
    EXPECT_EQ(run.rig.synth.Envelopes()[5][j], std::min(j * 8, 15)) << j;  // levels stop at 15
  }
}

TEST(TrackCommands, VibratoSampleModeAndTexts) {
  TrackRun run(TrackBytes()
                   .VibratoDelay(3)
                   .Vibrato(1, 5, 40)
                   .SampleMode(1)
                   .Marker("verse 2")
                   .FileNameText("song.sdz")
                   .End());
  // A first vibrato operand of 1 sets the restart flag. The speed is stored shifted left by 16
  // bits.
  EXPECT_TRUE(run.channel().vibratoRestart);
  EXPECT_EQ(run.channel().vibratoSpeed, 5u << 16);
  EXPECT_EQ(run.channel().vibratoDepth, 40);
  EXPECT_EQ(run.channel().vibratoDelay, 0);  // the vibrato command clears the delay
  EXPECT_TRUE(run.channel().sampleMode);
  EXPECT_EQ(run.rig.synth.MarkerText(), "verse 2");
  EXPECT_EQ(run.rig.synth.FileNameText(), "song.sdz");

  // Here the delay comes after the vibrato, so it survives. It is counted in samples: 3 × 44,100.
  TrackRun delay(TrackBytes().Vibrato(0, 5, 40).VibratoDelay(3).SampleMode(2).End());
  EXPECT_EQ(delay.channel().vibratoDelay, 3 * 44100);
  EXPECT_FALSE(delay.channel().vibratoRestart);
  EXPECT_FALSE(delay.channel().sampleMode);  // only 1 turns it on
}

TEST(TrackCommands, TheTempoIsGlobal) {
  // Tempo is a field of the synth itself, not of the channel that set it.
  TrackRun run(TrackBytes().Tempo(300).End());
  EXPECT_EQ(run.rig.synth.tempo, 300);
}

TEST(TrackCommands, ARestSilencesTheChannelForItsLength) {
  // Each length unit is two samples, so note 45 sounds for samples 0–19 and the rest covers 20–39.
  // Within the first 30 samples, 1–19 must sound and 21–29 must be silent.
  TrackRun run(TrackBytes().Volume(200).Note(45, 10).Rest(10).Note(47, 10), 30);
  std::vector<int16_t> out(run.rig.synth.Samples(), run.rig.synth.Samples() + 30);
  EXPECT_FALSE(AllSilent({out.begin() + 1, out.begin() + 20}));
  EXPECT_TRUE(AllSilent({out.begin() + 21, out.begin() + 30}));
  EXPECT_TRUE(run.channel().rest);
  // Rendering 20 more samples reaches tick 49, inside note 47, which started at tick 40. The rest
  // flag is cleared and the new increment is set.
  run.rig.RenderFromStart(20);
  EXPECT_FALSE(run.channel().rest);
  EXPECT_EQ(run.channel().increment, NoteIncrements()[47]);
}

TEST(TrackCommands, AJumpLoops) {
  // Note (3 bytes), then a jump back to it: it plays on for ever.
  TrackRun run(TrackBytes().Volume(10).Note(45, 1).Note(47, 1).Jump(-6), 1);
  run.rig.RenderFromStart(1000);
  EXPECT_EQ(run.channel().state, TrackState::Playing);
  // Sample 1000 came round to the jump: it went back and played note 45.
  EXPECT_EQ(run.channel().trackPosition, 5);
  EXPECT_EQ(run.channel().increment, NoteIncrements()[45]);
}

TEST(TrackCommands, AJumpToAJumpWithinOneSampleStopsTheChannel) {
  struct Case {
    const char* what;
    TrackBytes track;
  };
  // The targets are reckoned as in the loop above. In the first case, 5 jumps to 10 and 10 jumps
  // back to 5. In the third case, the jump at 2 goes to the note at 9. When that note ends, the
  // jump at 12 returns to 2, a second jump in the same sample.
  const Case cases[] = {
      {"forward onto a jump", TrackBytes().Volume(10).Note(45, 5).Jump(5).Jump(-5)},
      {"a jump to itself", TrackBytes().Volume(10).Note(45, 5).Jump(0)},
      {"back over commands to a jump", TrackBytes().Volume(10).Jump(7).Nothing().Nothing().Note(45, 5).Jump(-10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrackRun run(c.track, 100);
    EXPECT_EQ(run.channel().state, TrackState::Stopped);
  }
}

TEST(TrackCommands, OneJumpEachSampleKeepsPlaying) {
  // A note of length 0 does not wait: the jump comes round once a sample.
  TrackRun run(TrackBytes().Volume(10).Note(45, 0).Note(46, 1).Jump(-6), 200);
  EXPECT_EQ(run.channel().state, TrackState::Playing);
}

TEST(TrackCommands, AJumpOutOfTheTrackStopsTheChannel) {
  // The jump starts at byte 2 of a 7-byte track. −3 and −1000 land before the start, and 6 lands
  // at byte 8, past the end. INT32_MIN and INT32_MAX make position plus offset leave the 32-bit
  // range.
  for (int32_t offset : {-3, -1000, 6, 1 << 30, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(offset);
    TrackRun run(TrackBytes().Volume(10).Jump(offset), 3);
    EXPECT_EQ(run.channel().state, TrackState::Stopped);
  }
}

TEST(TrackCommands, ACommandCutShortByTheEndOfTheTrackStopsTheChannel) {
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;  // after a volume command
  };
  // Every tail is one byte or more short of a whole command. The channel must stop and keep the
  // volume set before it. The empty marker text shows that a marker without its NUL is not stored.
  const Case cases[] = {
      {"a note without its length", {45}},
      {"a note with half its length", {45, 1}},
      {"a rest without its length", {'c', 1}},
      {"a volume without its operand", {'d'}},
      {"a tempo with half its operand", {'g', 100}},
      {"a jump without its whole operand", {'h', 1, 0, 0}},
      {"a slide cut short", {'j', 30, 40, 1}},
      {"a waveform with 31 of its bytes", std::vector<uint8_t>{'q', 3}},
      {"a marker without its NUL", {'m', 'a', 'b', 'c'}},
      {"a file-name text without its NUL", {'o', 'x'}},
      {"a sample without its tone", {'u', 'a', '.', 'w', 'a', 'v', 0}},
      {"a sample name without its NUL", {'u', 'a', '.', 'w'}},
      {"a vibrato without its depth", {'s', 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrackBytes track;
    track.Volume(10);
    std::vector<uint8_t> tail = c.tail;
    // This builds 'q', waveform 3, then 31 level bytes of value 1: one short of the 32 a waveform
    // needs.
    if (tail.size() == 2 && tail[0] == 'q') tail.resize(2 + 31, 1);
    for (uint8_t b : tail) track.Byte(b);
    TrackRun run(track);
    EXPECT_EQ(run.channel().state, TrackState::Stopped);
    EXPECT_EQ(run.channel().volume, 10);
    EXPECT_TRUE(run.rig.synth.MarkerText().empty());
  }
}

TEST(TrackCommands, ATrackThatRunsOutStopsTheChannel) {
  // The volume runs, and note 45 with length 5 fills ticks 0–9. Tick 10 finds no more bytes, so
  // the eleventh sample stops the channel. An empty track stops on its first sample.
  TrackRun run(TrackBytes().Volume(10).Note(45, 5), 11);
  EXPECT_EQ(run.channel().state, TrackState::Stopped);
  TrackRun empty(TrackBytes(), 1);
  EXPECT_EQ(empty.channel().state, TrackState::Stopped);
}

TEST(TrackCommands, ATrackStartsAtTheTickItIsAssigned) {
  SynthRig rig;
  // The 37 samples rendered before any track is assigned set the tick a new track starts from.
  rig.RenderFromStart(37);
  TrackBytes track;
  track.Volume(10).Note(45, 10);
  rig.synth.AssignTrack(0, track.bytes.data(), track.Size());
  EXPECT_EQ(rig.synth.Channel(0).nextEventTick, 37u);
  rig.RenderFromStart(1);
  EXPECT_EQ(rig.synth.Channel(0).volume, 10);
  // Note length 10 is 20 ticks: 37 + 20 = 57.
  EXPECT_EQ(rig.synth.Channel(0).nextEventTick, 57u);
  // Channels outside 0-9 take no track.
  rig.synth.AssignTrack(10, track.bytes.data(), track.Size());
  rig.synth.AssignTrack(-1, track.bytes.data(), track.Size());
}

// Under direct control a channel sounds whatever its track's state, but a
// track that waits or was stopped does not go on.
TEST(TrackCommands, ATrackUnderDirectControlStaysWaitingOrStopped) {
  SynthRig rig;
  TrackBytes waiting, playing, stopped;
  waiting.Volume(10).Sync().Tempo(500).End();
  playing.Note(45, 1000);
  stopped.Note(45, 10).Tempo(400).End();
  rig.synth.AssignTrack(0, waiting.bytes.data(), waiting.Size());
  rig.synth.AssignTrack(1, playing.bytes.data(), playing.Size());
  rig.synth.AssignTrack(2, stopped.bytes.data(), stopped.Size());
  rig.synth.QueueEvent(0, 2, 0, 2000);
  rig.synth.QueueEvent(2, 2, 0, 2000);
  // After five samples, track 2 is stopped by hand while its 20-tick note is still playing.
  rig.RenderFromStart(5);
  rig.synth.StopChannel(2);
  std::vector<int16_t> out = rig.RenderFromStart(100);
  EXPECT_EQ(rig.synth.Channel(0).state, TrackState::Waiting);
  EXPECT_EQ(rig.synth.Channel(2).state, TrackState::Stopped);
  // Within the 105 samples, channel 2's note would have ended and run Tempo(400). Channel 0's Sync
  // kept Tempo(500) back too, so the starting 120 remains.
  EXPECT_EQ(rig.synth.tempo, 120);  // neither track went on
  EXPECT_FALSE(AllSilent(out));
}

TEST(TrackCommands, LoadASampleIntoASlot) {
  TempDir folder;
  std::string file = ToKernelPath(folder.Write("drum.wav", WavFile(22050, 8, 1, {10, 20, 30})));
  // Selecting tone 104 after loading into slot 104 turns sample mode on with no SampleMode
  // command.
  TrackRun run(TrackBytes().LoadSample(file, 104).Tone(104).End());
  EXPECT_EQ(run.rig.synth.Slot(104).buffer, (std::vector<uint8_t>{10, 10, 20, 20, 30, 128, 128, 128}));
  EXPECT_EQ(run.channel().tone, 104);
  EXPECT_TRUE(run.channel().sampleMode);
}

}  // namespace
}  // namespace vorda::test
