// The synthesizer's fixed tables: the phase increment of each of the 96
// notes, the sine table of the vibrato, and the envelopes every synthesizer
// starts with.
#pragma once

#include <array>
#include <cstdint>

namespace vorda {

inline constexpr int32_t kNoteCount = 96;
inline constexpr int32_t kSineLength = 2048;
inline constexpr int32_t kEnvelopeCount = 16;
inline constexpr int32_t kEnvelopeSteps = 32;

using EnvelopeTable = std::array<std::array<uint8_t, kEnvelopeSteps>, kEnvelopeCount>;

// Phase increment per output sample of note n (0 = C in octave 1, 36 middle
// C, 45 the A of 440 Hz, 95 the B of octave 8): a 32-bit phase is one cycle
// of a waveform, so the increment is frequency × 2^32 / 44,100.
const std::array<uint32_t, kNoteCount>& NoteIncrements();

// sin(k × 2π / 2048) × 127, rounded: one signed byte per step.
const std::array<int8_t, kSineLength>& SineTable();

// Every envelope the linear decay 15, 15, 14, 14, ..., 0, 0.
EnvelopeTable DefaultEnvelopes();

}  // namespace vorda
