/*
 * Plays one channel's token stream out into the bytes of its track through a TrackWriter. Channel
 * resets the per-channel state, writes the starting settings, walks the stream with Play and
 * closes with Finish, which writes the jump back to L and the end. Play dispatches on each token;
 * loops, slides and ^ chains consume a range and move the index past it, and macros recurse into
 * their own bodies. steps_, stopped_ and reportedPlaces_ outlive a channel, so the step limit, the
 * stop and once-per-place reporting span every channel one Emitter plays.
 */
#include "sound/mml/mml_emitter.h"

#include <string>

namespace vorda::mml {
namespace {

// Bounds for > and <; an o command's value is range-checked when it is read.
constexpr int32_t kLowestOctave = 1;
constexpr int32_t kHighestOctave = 8;

// A time in fine units rounded to the nearest whole unit (halves up).
int64_t RoundToUnits(int64_t fine) { return (fine + kFinePerUnit / 2) / kFinePerUnit; }

}  // namespace

// writer_ points at this call's local TrackWriter only while the channel is played and is cleared
// before returning; budget_ is shared, so every channel's bytes draw on one budget.
std::vector<uint8_t> Emitter::Channel(const Stream& stream, const StreamLinks& links, bool definitions) {
  std::vector<uint8_t> bytes;
  TrackWriter writer(bytes, budget_);
  writer_ = &writer;
  state_ = ChannelState{};
  // The default length starts as a quarter note, the whole note divided by 4.
  state_.defaultFine = kWholeNoteFine / kStartDivisor;
  // One flag per macro, all clear, for catching a macro that uses itself.
  state_.activeMacros.assign(program_.macros.size(), false);
  WriteStart(definitions);
  Play(stream, links, 0, stream.size());
  // After a limit stopped playing out, no closing jump or end is written for this track.
  if (!stopped_) Finish();
  writer_ = nullptr;
  return bytes;
}

void Emitter::WriteStart(bool definitions) {
  // Definitions go first, only on the flagged track and in the order they were read, followed by
  // the starting tempo.
  if (definitions) {
    for (const Definition& d : program_.definitions) {
      switch (d.kind) {
        case Definition::Kind::Wave: writer_->DefineWave(d.number, d.bytes); break;
        case Definition::Kind::Envelope: writer_->DefineEnvelope(d.number, d.bytes); break;
        case Definition::Kind::Sample: writer_->LoadSample(d.file, d.number); break;
      }
    }
    writer_->Tempo(kStartTempo);
  }
  writer_->Volume(kStartVolume);
  writer_->SecondVolume(kStartSecondVolume);
  writer_->Tone(0);
  writer_->Envelope(0);
  writer_->EnvelopeSpeed(kStartEnvelopeSpeed);
  writer_->Detune(0);
  writer_->Vibrato(0, 0, 0);
}

// Counts one token or loop round against the step limit and the byte
// budget; false (after reporting, once) when playing out must stop.
bool Emitter::Step(SourcePlace place) {
  if (stopped_) return false;
  // The writer refused bytes for an earlier command, so the fault is pinned to lastPlace_, the
  // command played last, not to the token now being counted.
  if (writer_->Refused()) {
    // Reported at the command whose bytes did not fit.
    Error(lastPlace_, "the music is larger than 4 MiB when written out");
    stopped_ = true;
    return false;
  }
  // steps_ is never reset between channels, so the limit covers all of them; the 5,000,001st step
  // stops everything.
  if (++steps_ > kMostSteps) {
    Error(place, "the loops repeat too often to compile");
    stopped_ = true;
    return false;
  }
  return true;
}

int64_t Emitter::LengthOf(const Length& length) const {
  // A length without its own number takes the current l length with the token's dots, e.g. after
  // l8 a "c." gets Dotted of the eighth with 1 dot.
  return length.useDefault ? Dotted(state_.defaultFine, length.dots) : length.fine;
}

int64_t Emitter::TotalLength(const Stream& stream, const StreamLinks& links, size_t& i, size_t end) {
  int64_t fine = LengthOf(TokenAt(stream, i).length);
  // Only unskipped ^ tokens right after are added; each counts a step, and if that fails the sum
  // so far is returned and Play stops at its next Step.
  while (i + 1 < end && TokenAt(stream, i + 1).kind == TokenKind::Extend && !links[i + 1].skip) {
    ++i;
    if (!Step(TokenAt(stream, i).place)) return fine;
    fine += LengthOf(TokenAt(stream, i).length);
  }
  return fine;
}

// Worked in units: a span of 1.5 from 0 gives round(1.5) - 0 = 2, the next 1.5 gives round(3.0) -
// 2 = 1, so the sum, 3, equals the rounded total and rounding never drifts.
int64_t Emitter::Advance(int64_t fine) {
  const int64_t start = state_.position;
  state_.position += fine;
  return RoundToUnits(state_.position) - RoundToUnits(start);
}

void Emitter::TieNeedsNote() {
  // Reports a pending & that reaches a rest, a sync or the end without a note, then clears it so
  // it is reported once.
  if (!state_.tiePending) return;
  Error(state_.tiePlace, "& must be followed by a note or a slide");
  state_.tiePending = false;
}

void Emitter::PlayNote(int32_t note, int64_t fine, SourcePlace place) {
  // An out-of-range note takes no time and drops a pending tie.
  if (note < 0 || note > kHighestNote) {
    Error(place, "note out of range: o1 c to o8 b");
    state_.tiePending = false;
    return;
  }
  int64_t units = Advance(fine);
  // The tie goes before the note, joining it to the one played before.
  if (state_.tiePending) writer_->Tie();
  state_.tiePending = false;
  // One command holds at most 65,535 units: a longer note goes on in tied
  // notes of the same pitch, which sound as one.
  while (units > kLongestCommandUnits && !writer_->Refused()) {
    writer_->Note(note, kLongestCommandUnits);
    writer_->Tie();
    units -= kLongestCommandUnits;
  }
  writer_->Note(note, units);
  state_.tookTime = true;
}

void Emitter::PlayRest(int64_t fine) {
  TieNeedsNote();
  int64_t units = Advance(fine);
  // Rests are split without ties, since rests in a row already sound as one.
  while (units > kLongestCommandUnits && !writer_->Refused()) {
    writer_->Rest(kLongestCommandUnits);
    units -= kLongestCommandUnits;
  }
  writer_->Rest(units);
  state_.tookTime = true;
}

void Emitter::PlaySlide(const Stream& stream, const StreamLinks& links, size_t& i, size_t end) {
  const Token& start = TokenAt(stream, i);
  // match is the index of the slide's `}`; a faulty slide is skipped whole, and Play's next step
  // lands after that `}`.
  size_t close = static_cast<size_t>(links[i].match);
  if (links[i].faultySlide) {
    i = close;
    return;
  }
  int32_t notes[2] = {0, 0};
  int count = 0;
  bool inRange = true;
  for (size_t j = i + 1; j < close; ++j) {
    const Token& inside = TokenAt(stream, j);
    switch (inside.kind) {
      // Octave changes inside a slide stay in force after it, as outside.
      case TokenKind::Octave: state_.octave = inside.a; break;
      case TokenKind::OctaveUp:
      case TokenKind::OctaveDown: {
        const int32_t octave = state_.octave + (inside.kind == TokenKind::OctaveUp ? 1 : -1);
        if (octave < kLowestOctave || octave > kHighestOctave) Error(inside.place, "octave out of range: o1 to o8");
        else state_.octave = octave;
        break;
      }
      case TokenKind::Note:
      case TokenKind::NoteNumber: {
        const int32_t note =
            inside.kind == TokenKind::Note ? (state_.octave - 1) * 12 + inside.a : inside.a;
        if (note < 0 || note > kHighestNote) {
          Error(inside.place, "note out of range: o1 c to o8 b");
          inRange = false;
        }
        // The first note goes to notes[0], the second to notes[1].
        notes[count++ & 1] = note;
        break;
      }
      default: break;  // the linker lets nothing else stand inside
    }
  }
  i = close;
  // The slide's length is the one on its `}` plus any `^` after it.
  const int64_t fine = TotalLength(stream, links, i, end);
  // A slide with a note out of range takes no time and drops a pending tie.
  if (!inRange) {
    state_.tiePending = false;
    return;
  }
  const int64_t units = Advance(fine);
  // A slide is one command and is not split like a note; the time has already advanced, so what
  // follows keeps its timing.
  if (units > kLongestCommandUnits) {
    Error(start.place, "a slide lasts at most %65535");
    state_.tiePending = false;
    return;
  }
  if (state_.tiePending) writer_->Tie();
  state_.tiePending = false;
  writer_->Slide(notes[0], notes[1], units);
  state_.tookTime = true;
}

void Emitter::PlayLoop(const Stream& stream, const StreamLinks& links, size_t& i) {
  const TokenLink& link = links[i];
  const size_t close = static_cast<size_t>(link.match);
  const Token& start = TokenAt(stream, i);
  if (state_.nesting >= kDeepestNesting) {
    Error(start.place, "nested too deeply: at most 32 loops and macros inside each other");
    i = close;
    return;
  }
  // The count sits on the loop's `]`: 2 when none was written.
  const int32_t rounds = TokenAt(stream, close).a;
  ++state_.nesting;
  ++state_.loopDepth;
  for (int32_t round = 1; round <= rounds; ++round) {
    // Each round counts a step, so even empty loops with large counts reach the limit.
    if (!Step(start.place)) break;
    // The last round ends at the loop's `|`, if it has one.
    const size_t stop = round == rounds && link.brk >= 0 ? static_cast<size_t>(link.brk) : close;
    Play(stream, links, i + 1, stop);
  }
  --state_.loopDepth;
  --state_.nesting;
  i = close;
}

void Emitter::PlayMacro(const Token& token) {
  const std::string& name = program_.texts[token.text];
  auto found = program_.macroIndex.find(name);
  if (found == program_.macroIndex.end()) {
    Error(token.place, "no macro named !" + name);
    return;
  }
  const int32_t id = found->second;
  // A macro already on the current chain of expansion is refused; using one macro twice in a row
  // is accepted because the flag is cleared when its body ends.
  if (state_.activeMacros[id]) {
    Error(token.place, "macro !" + name + " uses itself");
    return;
  }
  if (state_.nesting >= kDeepestNesting) {
    Error(token.place, "nested too deeply: at most 32 loops and macros inside each other");
    return;
  }
  const Stream& body = program_.macros[id].body;
  state_.activeMacros[id] = true;
  ++state_.nesting;
  // A macro body is played with its own links, indexed by the macro's id.
  Play(body, macroLinks_[id], 0, body.size());
  --state_.nesting;
  state_.activeMacros[id] = false;
}

void Emitter::MarkLoopPoint(SourcePlace place) {
  // loopDepth counts only [ ] loops, so an L inside a macro used outside any loop is accepted.
  if (state_.loopDepth > 0) {
    Error(place, "L must be outside loops");
  } else if (state_.loopPoint) {
    Error(place, "a channel has one L");
  } else {
    // The loop point is a byte offset in this track; tookTime is reset so Finish can check that
    // something after L takes time.
    state_.loopPoint = writer_->Size();
    state_.loopPointPlace = place;
    state_.tookTime = false;
  }
}

void Emitter::Play(const Stream& stream, const StreamLinks& links, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    const Token& token = TokenAt(stream, i);
    // Step runs before the skip test, so skipped tokens count toward the step limit too.
    if (!Step(token.place)) return;
    if (links[i].skip) continue;
    lastPlace_ = token.place;
    switch (token.kind) {
      case TokenKind::Note:
      case TokenKind::NoteNumber: {
        // o4 e is (4 - 1) * 12 + 4 = 40; in o1 a c- gives -1, which PlayNote reports.
        const int32_t note = token.kind == TokenKind::Note ? (state_.octave - 1) * 12 + token.a : token.a;
        const int64_t fine = TotalLength(stream, links, i, end);
        PlayNote(note, fine, token.place);
        break;
      }
      case TokenKind::Rest: PlayRest(TotalLength(stream, links, i, end)); break;
      case TokenKind::Tie:
        // Consumed by the next note or slide, or reported by a rest, a sync or the end.
        state_.tiePending = true;
        state_.tiePlace = token.place;
        break;
      case TokenKind::Octave: state_.octave = token.a; break;
      case TokenKind::OctaveUp:
      case TokenKind::OctaveDown: {
        const int32_t octave = state_.octave + (token.kind == TokenKind::OctaveUp ? 1 : -1);
        if (octave < kLowestOctave || octave > kHighestOctave) Error(token.place, "octave out of range: o1 to o8");
        else state_.octave = octave;
        break;
      }
      // The l length is stored resolved to fine units, so later default lengths no longer depend
      // on the l token.
      case TokenKind::DefaultLength: state_.defaultFine = LengthOf(token.length); break;
      case TokenKind::Tempo: writer_->Tempo(token.a); break;
      case TokenKind::Volume: writer_->Volume(token.a); break;
      case TokenKind::SecondVolume: writer_->SecondVolume(token.a); break;
      case TokenKind::Tone: writer_->Tone(token.a); break;
      case TokenKind::Envelope: writer_->Envelope(token.a); break;
      case TokenKind::EnvelopeSpeed: writer_->EnvelopeSpeed(token.a); break;
      case TokenKind::Detune: writer_->Detune(token.a); break;
      case TokenKind::OneShot: writer_->SampleMode(token.a); break;
      case TokenKind::Vibrato:
        // The vibrato token keeps the restart in d, the speed in a and the depth in b.
        writer_->Vibrato(token.d, token.a, token.b);
        // The vibrato command clears the delay, so the delay comes after it.
        if (token.c > 0) writer_->VibratoDelay(token.c);
        break;
      case TokenKind::Sync:
        // A sync counts as taking time for the L check.
        TieNeedsNote();
        writer_->Sync();
        state_.tookTime = true;
        break;
      case TokenKind::Marker: writer_->Marker(program_.texts[token.text]); break;
      case TokenKind::FileName: writer_->FileName(program_.texts[token.text]); break;
      case TokenKind::LoopStart: PlayLoop(stream, links, i); break;
      case TokenKind::LoopPoint: MarkLoopPoint(token.place); break;
      case TokenKind::SlideStart: PlaySlide(stream, links, i, end); break;
      case TokenKind::Macro: PlayMacro(token); break;
      // A loop's `|` and `]` end the ranges played above; a `^` is taken by
      // its note; a `}` by its slide.
      case TokenKind::LoopBreak:
      case TokenKind::LoopEnd:
      case TokenKind::Extend:
      case TokenKind::SlideEnd: break;
    }
  }
}

void Emitter::Finish() {
  if (state_.tiePending) {
    // A tie before the jump of an endless channel joins the last note to
    // the first one after `L`.
    if (state_.loopPoint) writer_->Tie();
    else TieNeedsNote();
  }
  if (state_.loopPoint) {
    if (!state_.tookTime) Error(state_.loopPointPlace, "nothing after L takes time");
    // The jump is relative and backward, e.g. L at byte 40 and the jump written at byte 100 give
    // -60.
    writer_->Jump(static_cast<int32_t>(static_cast<int64_t>(*state_.loopPoint) - static_cast<int64_t>(writer_->Size())));
  }
  writer_->End();
  // End may itself be refused; this reports it when Step never did.
  if (writer_->Refused() && !stopped_) {
    Error(lastPlace_, "the music is larger than 4 MiB when written out");
    stopped_ = true;
  }
}

}  // namespace vorda::mml
