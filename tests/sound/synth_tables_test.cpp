// The synthesizer's fixed tables: note increments, the sine table and the
// envelopes every synthesizer starts with.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/enveloper.h"
#include "sound/synth_tables.h"

namespace vorda::test {
namespace {

struct NoteCase {
  int32_t note;
  uint32_t increment;  // round(7330908160 × 65536 / (period × 44100))
  double hertz;
};

TEST(NoteTable, IncrementsComeFromTheChipPeriods) {
  const NoteCase cases[] = {
      {0, 3184535, 32.70},      // period 3421: C of octave 1
      {36, 25453960, 261.6},    // period 428: middle C
      {45, 42890924, 440.0},    // period 254: A
      {95, 778163909, 7990.0},  // period 14: B of octave 8
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(NoteIncrements()[c.note], c.increment);
    // A 32-bit phase is one cycle: the increment is the frequency × 2^32 / 44100.
    double hertz = NoteIncrements()[c.note] * 44100.0 / 4294967296.0;
    EXPECT_NEAR(hertz, c.hertz, c.hertz * 0.004);
  }
}

TEST(NoteTable, RisesWithEveryNote) {
  for (int32_t n = 1; n < kNoteCount; ++n) EXPECT_GT(NoteIncrements()[n], NoteIncrements()[n - 1]) << n;
}

TEST(SineTable, EndPointsAndQuarters) {
  const auto& sine = SineTable();
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {256, 90}, {512, 127},   {1024, 0},
                                               {1536, -127}, {1792, -90}, {2047, 0}};
  for (const auto& [index, value] : cases) EXPECT_EQ(sine[index], value) << index;
}

TEST(Envelopes, StartAsTheLinearDecay) {
  EnvelopeTable table = DefaultEnvelopes();
  for (int32_t e = 0; e < kEnvelopeCount; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(table[e][0], 15);
    EXPECT_EQ(table[e][1], 15);
    EXPECT_EQ(table[e][2], 14);
    EXPECT_EQ(table[e][16], 7);
    EXPECT_EQ(table[e][29], 1);
    EXPECT_EQ(table[e][30], 0);
    EXPECT_EQ(table[e][31], 0);
  }
  TEnveloper synth(std::make_unique<device::ManualAudioOutput>());
  EXPECT_EQ(synth.Envelopes(), table);
}

}  // namespace
}  // namespace vorda::test
