// The command interpreter of a channel's compiled music. A track is a
// string of one-byte commands with their operands (16-bit values are
// little-endian); notes, rests and slides wait by moving the channel's
// next event tick on, which ends a run of commands. Lengths are in units of
// two ticks.
//
//   0-95      note: note number, length
//   'c' (99)  rest: length
//   'd'       volume           'e'  envelope speed       'f'  tone (0-111)
//   'g'       tempo (16-bit)   'h'  jump (signed 32-bit, from the command)
//   'i'       tie the next note
//   'j'       slide: from note, to note, length
//   'k'       envelope (0-15)  'l'  wait at a sync point
//   'm' / 'o' marker / file-name text, NUL-terminated
//   'n'       detune (signed)  'p'  nothing
//   'q'       waveform number and its 32 bytes
//   'r'       envelope number and its 32 levels (each at most 15)
//   's'       vibrato: restart flag, speed, depth
//   't'       sample mode (1 on)
//   'u'       NUL-terminated WAV file name, then a tone 96-111 to load it into
//   'v'       vibrato delay (× 44,100)
//   'w'       second volume
//   255 and every other byte stop the channel.
//
// Music files come from anywhere: a command whose operands run past the end
// of its track, or a jump out of the track, stops the channel like an
// unknown byte, and two jumps within one sample stop it too, so a run of
// commands always ends.
#include "sound/enveloper.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vorda {
namespace {

// The length of a track's wait in ticks.
uint32_t Ticks(uint32_t length) { return length * 2; }

}  // namespace

void TEnveloper::RunTrackCommands(int32_t channel) {
  ToneChannel& ch = channels_[channel];
  // Commands run only while the track plays: a channel under direct control
  // keeps sounding when its track has stopped or waits, but its track does
  // not go on.
  while (ch.state == TrackState::Playing && static_cast<int32_t>(tick_ - ch.nextEventTick) >= 0)
    ExecuteTrackCommand(channel);
}

void TEnveloper::ExecuteTrackCommand(int32_t channel) {
  ToneChannel& ch = channels_[channel];
  const int64_t at = ch.trackPosition;
  const int64_t left = ch.trackLength - at;  // bytes from the command on
  if (!ch.track || at < 0 || left <= 0) {
    StopChannel(channel);
    return;
  }
  const uint8_t* command = ch.track + at;
  const uint8_t op = command[0];
  auto word = [&](int32_t offset) { return uint32_t(command[offset]) | uint32_t(command[offset + 1]) << 8; };
  // The end of the NUL-terminated text after the command byte, or -1.
  auto textEnd = [&]() -> int64_t {
    const void* nul = std::memchr(command + 1, 0, static_cast<size_t>(left - 1));
    return nul ? static_cast<const uint8_t*>(nul) - command : -1;
  };
  // Each command's size; one that does not fit in the track stops it.
  auto fits = [&](int64_t size) {
    if (left >= size) return true;
    StopChannel(channel);
    return false;
  };

  if (op < kNoteCount) {
    if (!fits(3)) return;
    bool tied = ch.tie;
    NoteOn(channel, op, tied);
    ch.tie = false;
    if (!tied) ch.vibratoCounter = ch.vibratoDelay;
    ch.trackPosition = at + 3;
    ch.nextEventTick += Ticks(word(1));
    return;
  }
  switch (op) {
    case 'c':
      if (!fits(3)) return;
      NoteOn(channel, kRestNote, ch.tie);
      ch.trackPosition = at + 3;
      ch.nextEventTick += Ticks(word(1));
      return;
    case 'd':
      if (!fits(2)) return;
      ch.volume = command[1];
      ch.trackPosition = at + 2;
      return;
    case 'e':
      if (!fits(2)) return;
      ch.envelopeSpeed = command[1];
      ch.trackPosition = at + 2;
      return;
    case 'f':
      if (!fits(2)) return;
      SelectTone(channel, command[1]);
      ch.trackPosition = at + 2;
      return;
    case 'g':
      if (!fits(3)) return;
      tempo = static_cast<int32_t>(word(1));
      ch.trackPosition = at + 3;
      return;
    case 'h': {
      if (!fits(5)) return;
      if (ch.lastJumpSample == renderedSamples_) {
        StopChannel(channel);
        return;
      }
      ch.lastJumpSample = renderedSamples_;
      int32_t offset = static_cast<int32_t>(word(1) | word(3) << 16);
      ch.trackPosition = at + offset;
      return;
    }
    case 'i':
      ch.tie = true;
      ch.trackPosition = at + 1;
      return;
    case 'j': {
      if (!fits(5)) return;
      uint32_t length = word(3);
      StartPortamento(channel, command[1], command[2], ch.tie, static_cast<int32_t>(Ticks(length)));
      ch.tie = false;
      ch.trackPosition = at + 5;
      ch.nextEventTick += Ticks(length);
      return;
    }
    case 'k':
      if (!fits(2)) return;
      if (command[1] < kEnvelopeCount) ch.envelope = command[1];
      ch.trackPosition = at + 2;
      return;
    case 'l':
      ch.trackPosition = at + 1;
      SyncWait(channel);
      return;
    case 'm':
    case 'o': {
      int64_t end = textEnd();
      if (end < 0) {
        StopChannel(channel);
        return;
      }
      std::string& text = op == 'm' ? marker_ : fileName_;
      text.assign(reinterpret_cast<const char*>(command + 1), static_cast<size_t>(end - 1));
      ch.trackPosition = at + end + 1;
      return;
    }
    case 'n':
      if (!fits(2)) return;
      ch.detune = static_cast<int8_t>(command[1]);
      ch.trackPosition = at + 2;
      return;
    case 'p':
      ch.trackPosition = at + 1;
      return;
    case 'q':
      if (!fits(34)) return;
      if (command[1] < kWaveformCount) std::copy(command + 2, command + 34, Waveforms()[command[1]].begin());
      ch.trackPosition = at + 34;
      return;
    case 'r':
      if (!fits(34)) return;
      if (command[1] < kEnvelopeCount)
        for (int32_t j = 0; j < kEnvelopeSteps; ++j)
          envelopes_[command[1]][j] = std::min<uint8_t>(command[2 + j], 15);
      ch.trackPosition = at + 34;
      return;
    case 's':
      if (!fits(4)) return;
      ch.vibratoRestart = command[1] != 0;
      ch.vibratoSpeed = uint32_t(command[2]) << 16;
      ch.vibratoDepth = command[3];
      ch.vibratoDelay = 0;
      ch.trackPosition = at + 4;
      return;
    case 't':
      if (!fits(2)) return;
      ch.sampleMode = command[1] == 1;
      ch.trackPosition = at + 2;
      return;
    case 'u': {
      int64_t end = textEnd();
      if (end < 0 || !fits(end + 2)) {
        if (end < 0) StopChannel(channel);
        return;
      }
      std::string name(reinterpret_cast<const char*>(command + 1), static_cast<size_t>(end - 1));
      int32_t tone = command[end + 1];
      ch.trackPosition = at + end + 2;
      LoadSample(name, tone);
      return;
    }
    case 'v':
      if (!fits(2)) return;
      ch.vibratoDelay = command[1] * 44100;
      ch.trackPosition = at + 2;
      return;
    case 'w':
      if (!fits(2)) return;
      ch.secondVolume = command[1];
      ch.trackPosition = at + 2;
      return;
    default:  // 255 ends the track; any other byte stops it too
      StopChannel(channel);
      return;
  }
}

}  // namespace vorda
