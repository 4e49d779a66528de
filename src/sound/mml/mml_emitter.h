// Playing a channel's tokens out into its track: loops written out, macros
// expanded, lengths turned into units on one exact time line, long notes
// split, `L` turned into a jump back. Every channel's track begins with the
// channel's starting settings, and the first track with music also carries
// the tune's definitions and its starting tempo.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "sound/mml/mml_program.h"
#include "sound/mml/mml_structure.h"
#include "sound/mml/track_writer.h"

namespace vorda::mml {

// The settings each channel starts with (docs/music.md), written at the top
// of its track since the synthesizer keeps a channel's settings from the
// music played before.
inline constexpr int32_t kStartTempo = 120;
inline constexpr int32_t kStartVolume = 80;
inline constexpr int32_t kStartSecondVolume = 128;
inline constexpr int32_t kStartEnvelopeSpeed = 5;
inline constexpr int32_t kStartOctave = 4;
inline constexpr int32_t kStartDivisor = 4;

// Loops and macros inside each other.
inline constexpr int32_t kDeepestNesting = 32;
// Tokens played out (loop rounds and `^` included) over all channels: far
// above any tune, low enough that hostile loops end quickly.
inline constexpr int64_t kMostSteps = 5'000'000;

class Emitter {
 public:
  // `macroLinks` holds the links of each of the program's macros.
  Emitter(const Program& program, const std::vector<StreamLinks>& macroLinks, ByteBudget& budget,
          Diagnostics& diagnostics)
      : program_(program), macroLinks_(macroLinks), budget_(budget), diagnostics_(diagnostics) {}

  // The track of one channel; `definitions` puts the tune's definitions and
  // starting tempo first. Faults are reported to the diagnostics.
  std::vector<uint8_t> Channel(const Stream& stream, const StreamLinks& links, bool definitions);

 private:
  // One channel's state while it is played out.
  struct ChannelState {
    int32_t octave = kStartOctave;
    int64_t defaultFine = 0;
    int64_t position = 0;  // fine units since the track's start
    bool tiePending = false;
    SourcePlace tiePlace;
    int32_t loopDepth = 0;  // [ ] loops around the current token
    int32_t nesting = 0;    // loops and macros around it
    std::optional<size_t> loopPoint;  // the byte `L` jumps back to
    SourcePlace loopPointPlace;
    bool tookTime = false;  // a note, rest, slide or sync since `L`
    std::vector<bool> activeMacros;
  };

  void Play(const Stream& stream, const StreamLinks& links, size_t begin, size_t end);
  bool Step(SourcePlace place);
  int64_t LengthOf(const Length& length) const;
  // The length of the note, rest or slide at `i` with the `^` after it;
  // `i` is left on the last `^`.
  int64_t TotalLength(const Stream& stream, const StreamLinks& links, size_t& i, size_t end);
  // Moves the channel's time on and answers the units the span takes once
  // both its ends are rounded.
  int64_t Advance(int64_t fine);
  void PlayNote(int32_t note, int64_t fine, SourcePlace place);
  void PlayRest(int64_t fine);
  void PlaySlide(const Stream& stream, const StreamLinks& links, size_t& i, size_t end);
  void PlayLoop(const Stream& stream, const StreamLinks& links, size_t& i);
  void PlayMacro(const Token& token);
  void MarkLoopPoint(SourcePlace place);
  void TieNeedsNote();
  void WriteStart(bool definitions);
  void Finish();

  const Token& TokenAt(const Stream& stream, size_t i) const { return program_.tokens[stream[i]]; }
  // Reports a fault once per place: a loop or a macro meets the same fault
  // at every round, and hostile loops would otherwise report it millions of
  // times (each dropped as a repeat, but slowly).
  void Error(SourcePlace place, std::string message) {
    const uint64_t key = uint64_t(uint32_t(place.line)) << 32 | uint32_t(place.column);
    if (reportedPlaces_.insert(key).second) diagnostics_.Error(place, std::move(message));
  }

  const Program& program_;
  const std::vector<StreamLinks>& macroLinks_;
  ByteBudget& budget_;
  Diagnostics& diagnostics_;
  int64_t steps_ = 0;
  bool stopped_ = false;  // a limit was reached: nothing more is played out
  std::unordered_set<uint64_t> reportedPlaces_;
  SourcePlace lastPlace_;  // the command played last, for a fault found after it
  ChannelState state_;
  TrackWriter* writer_ = nullptr;
};

}  // namespace vorda::mml
