// The pieces music text is read into: one token per command, with its
// numbers already checked against their ranges, and the fixed measures of
// time that lengths are counted in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/mml/mml_diagnostics.h"

namespace vorda::mml {

// A music file counts lengths in units of two synthesizer ticks; the
// compiler makes a whole note 44,100 units, so that a quarter note lasts
// 22,050 ticks and the file's tempo number is the beats per minute.
inline constexpr int64_t kWholeNoteUnits = 44100;
// Time is counted in 1/1024 of a unit so that lengths such as an eighth
// (5,512.5 units) or a 1/48 stay exact to far below a sample; a note's start
// and end are rounded to whole units only when written out.
inline constexpr int64_t kFinePerUnit = 1024;
inline constexpr int64_t kWholeNoteFine = kWholeNoteUnits * kFinePerUnit;
// The vibrato delay's operand counts 1/240 of a whole note: the synthesizer
// counts it down by the tempo, from operand × 44,100.
inline constexpr int64_t kVibratoDelaySteps = 240;

inline constexpr int32_t kLargestDivisor = 1024;  // l1024
inline constexpr int32_t kLargestUnitLength = 65535;  // %65535, the most one command holds
inline constexpr int32_t kMostDots = 8;
inline constexpr int32_t kHighestNote = 95;
inline constexpr int32_t kChannelCount = 10;

enum class TokenKind : uint8_t {
  Note,           // a: semitone from the octave's C (accidentals included); length
  NoteNumber,     // a: note number; length
  Rest,           // length
  Tie,            // &
  Extend,         // ^ length
  Octave,         // a: 1..8
  OctaveUp,       // >
  OctaveDown,     // <
  DefaultLength,  // l length
  Tempo,          // a
  Volume,         // a
  SecondVolume,   // a
  Tone,           // a
  Envelope,       // a
  EnvelopeSpeed,  // a
  Detune,         // a: -128..127
  OneShot,        // a: 0 or 1
  Vibrato,        // a speed, b depth, c delay operand, d restart
  Sync,           // s
  Marker,         // text
  FileName,       // text
  LoopStart,      // [
  LoopBreak,      // |
  LoopEnd,        // ]  a: repeat count
  LoopPoint,      // L
  SlideStart,     // {
  SlideEnd,       // }  length
  Macro,          // text: the macro's name
};

// A note's length as written: an explicit length in fine units (dots
// included), or the length set by `l` with a number of dots to apply.
struct Length {
  bool useDefault = true;
  uint8_t dots = 0;
  int64_t fine = 0;
};

struct Token {
  TokenKind kind = TokenKind::Note;
  SourcePlace place;
  int32_t a = 0, b = 0, c = 0, d = 0;
  Length length;
  int32_t text = -1;  // index into the program's texts
};

// A length's dots applied to a base length: each dot adds half of the
// previous addition, rounded to the nearest fine unit.
inline int64_t Dotted(int64_t base, int dots) {
  const int64_t scale = int64_t(1) << dots;
  return (base * (2 * scale - 1) + scale / 2) / scale;
}

}  // namespace vorda::mml
