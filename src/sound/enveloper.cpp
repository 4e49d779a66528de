// The synthesizer's channels, effect voices and rendering. The track
// commands that drive a channel are in track_commands.cpp.
#include "sound/enveloper.h"

#include <algorithm>
#include <filesystem>

#include "platform/clock.h"
#include "resources/paths.h"
#include "sound/wav_loader.h"

namespace vorda {
namespace {

constexpr int32_t kNoiseWaveform = 95;
// The noise waveform gets bytes from 90 to 167. They come from a small
// generator of our own with a fixed seed, so that two renders of the same
// music give the same samples.
constexpr uint32_t kNoiseSeed = 0x2545F491u;

int16_t Clip(int64_t sum) { return static_cast<int16_t>(std::clamp<int64_t>(sum, -32768, 32767)); }

// Note n's increment with a detune in 1/2048ths of it.
uint32_t DetunedIncrement(int32_t note, int8_t detune) {
  uint32_t increment = NoteIncrements()[note];
  return increment + static_cast<uint32_t>(detune * static_cast<int32_t>(increment / 2048));
}

bool FileExists(const std::string& nativePath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(nativePath, ec);
}

}  // namespace

TEnveloper::TEnveloper(std::unique_ptr<device::AudioOutput> output)
    : TSoundGenerator(std::move(output)),
      sine_(SineTable().data()),
      envelopes_(DefaultEnvelopes()),
      noiseState_(kNoiseSeed) {
  for (ToneChannel& ch : channels_) ch.waveform = Waveforms()[0].data();
}

void TEnveloper::Start() {
  if (Started()) return;
  TSoundGenerator::Start();
  for (ToneChannel& ch : channels_) {
    ch.eventHead = ch.eventTail = 0;
    ch.directControl = false;
  }
  renderEnd_ = 0;
  firstFill_ = true;
}

void TEnveloper::AssignTrack(int32_t channel, const uint8_t* data, int32_t length) {
  if (channel < 0 || channel >= kToneChannels) return;
  ToneChannel& ch = channels_[channel];
  ch.track = data;
  ch.trackLength = data ? std::max(length, 0) : 0;
  ch.trackPosition = 0;
  ch.lastJumpSample = UINT64_MAX;
  ch.state = TrackState::Playing;
  ch.nextEventTick = tick_;
}

void TEnveloper::ClearTracks() {
  for (ToneChannel& ch : channels_) {
    ch.track = nullptr;
    ch.trackLength = 0;
    ch.trackPosition = 0;
    ch.state = TrackState::Stopped;
  }
}

// The sync rule: the channel waits; once no channel plays, every waiting
// one plays on from the next tick.
void TEnveloper::SyncWait(int32_t channel) {
  channels_[channel].state = TrackState::Waiting;
  channels_[channel].nextEventTick = tick_ + 1;
  for (const ToneChannel& ch : channels_)
    if (ch.state == TrackState::Playing) return;
  for (ToneChannel& ch : channels_) {
    if (ch.state != TrackState::Waiting) continue;
    ch.state = TrackState::Playing;
    ch.nextEventTick = tick_ + 1;
  }
}

void TEnveloper::StopChannel(int32_t channel) {
  if (channel < 0 || channel >= kToneChannels) return;
  SyncWait(channel);
  channels_[channel].state = TrackState::Stopped;
  channels_[channel].nextEventTick = tick_ + 1;
}

void TEnveloper::StopLoopingEffects() {
  for (EffectVoice& voice : voices_) {
    if (voice.loopLength == 0) continue;
    voice.remaining = 0;
    voice.loopLength = 0;
  }
}

void TEnveloper::StopAllEffects() {
  for (EffectVoice& voice : voices_) {
    voice.remaining = 0;
    voice.pointer = nullptr;
    voice.loopLength = 0;
  }
}

void TEnveloper::QueueEvent(int32_t channel, int32_t type, int32_t time, int32_t value) {
  if (channel < 0 || channel >= kToneChannels) return;
  ToneChannel& ch = channels_[channel];
  ch.directControl = true;
  int32_t next = (ch.eventTail + 1) % kEventQueueSize;
  if (next == ch.eventHead) return;  // full: 63 pending
  ch.events[ch.eventTail] = {time, type, value};
  ch.eventTail = next;
}

void TEnveloper::ApplyEvents(ToneChannel& ch, int64_t eventClock) {
  while (ch.eventHead != ch.eventTail) {
    const ChannelEvent& event = ch.events[ch.eventHead];
    if (event.time > eventClock) return;
    if (event.type == 1) ch.increment = static_cast<uint32_t>(event.value);
    if (event.type == 2) ch.volume = static_cast<uint16_t>(event.value);
    ch.eventHead = (ch.eventHead + 1) % kEventQueueSize;
  }
}

void TEnveloper::SelectTone(int32_t channel, int32_t tone) {
  if (channel < 0 || channel >= kToneChannels || tone < 0 || tone >= kFirstSampleTone + kSampleSlots) return;
  ToneChannel& ch = channels_[channel];
  ch.tone = tone;
  if (tone < kFirstSampleTone) {
    ch.waveform = Waveforms()[tone].data();
    ch.shift = 5;
    ch.sampleMode = false;
    return;
  }
  const SampleSlot& slot = slots_[tone - kFirstSampleTone];
  if (slot.buffer.empty()) return;
  ch.waveform = slot.buffer.data();
  ch.shift = slot.shift;
  ch.sampleMode = true;
}

void TEnveloper::LoadSample(const std::string& fileName, int32_t tone) {
  if (tone < kFirstSampleTone || tone >= kFirstSampleTone + kSampleSlots) return;
  std::string file = ToNativePath(fileName);
  if (!FileExists(file)) {
    file = ToNativePath(Resolve(fileName, ProgramFolder()));
    if (!FileExists(file)) return;
  }
  for (int32_t c = 0; c < kToneChannels; ++c)
    if (channels_[c].tone == tone) SelectTone(c, 0);
  TWavLoader sound = TWavLoader::FromFile(file);
  if (!sound.Loaded()) return;

  SampleSlot& slot = slots_[tone - kFirstSampleTone];
  // A channel may still play the old buffer under another tone number (a
  // tone whose slot was empty when selected keeps the buffer it had): it
  // leaves it too, before the buffer goes.
  for (int32_t c = 0; c < kToneChannels; ++c)
    if (!slot.buffer.empty() && channels_[c].waveform == slot.buffer.data()) SelectTone(c, 0);
  // A power-of-two buffer of at least 4 bytes, so that the top bits of the
  // phase always index inside it; the sample's last byte is left out and
  // the rest is silence.
  int32_t count = sound.SampleCount();
  int32_t shift = 2;
  while ((int64_t{1} << shift) < count) ++shift;
  slot.buffer.assign(size_t{1} << shift, uint8_t{128});
  if (count > 1) std::copy(sound.Samples(), sound.Samples() + count - 1, slot.buffer.begin());
  slot.shift = shift;
}

void TEnveloper::NoteOn(int32_t channel, int32_t note, bool tie) {
  if (channel < 0 || channel >= kToneChannels) return;
  ToneChannel& ch = channels_[channel];
  if (ch.directControl) return;
  if (note == kRestNote) {
    ch.rest = true;
    return;
  }
  if (note < 0 || note >= kNoteCount) return;
  ch.rest = false;
  if (!tie) {
    ch.envelopePosition = 0;
    if (ch.sampleMode) ch.phase = 0;
    if (ch.vibratoRestart) ch.vibratoPhase = 0;
  }
  if (ch.sampleMode && ch.shift >= 2) {
    // Note 36 plays the sample at its recorded rate: one byte per sample.
    uint32_t perStep = (uint32_t{1} << 30 >> (ch.shift - 2)) / (NoteIncrements()[36] / 65536);
    ch.increment = perStep * (NoteIncrements()[note] / 65536);
  } else {
    ch.increment = DetunedIncrement(note, ch.detune);
  }
  ch.portamentoLength = -1;
}

void TEnveloper::StartPortamento(int32_t channel, int32_t fromNote, int32_t toNote, bool tie, int32_t lengthTicks) {
  if (channel < 0 || channel >= kToneChannels) return;
  if (fromNote < 0 || fromNote >= kNoteCount || toNote < 0 || toNote >= kNoteCount) return;
  ToneChannel& ch = channels_[channel];
  ch.rest = false;
  ch.portamentoStart = DetunedIncrement(fromNote, ch.detune);
  ch.portamentoTarget = DetunedIncrement(toNote, ch.detune);
  ch.portamentoLength = lengthTicks;
  if (lengthTicks > 0) {
    ch.portamentoStartStep = static_cast<uint32_t>(static_cast<int32_t>(ch.portamentoStart) / lengthTicks);
    ch.portamentoTargetStep = static_cast<uint32_t>(static_cast<int32_t>(ch.portamentoTarget) / lengthTicks);
  }
  if (!tie) ch.envelopePosition = 0;
}

int64_t TEnveloper::PlayPosition() {
  if (!Started()) return 0;
  return QueryDevicePosition() + positionOffset;
}

void TEnveloper::PlayEffect(const uint8_t* data, int32_t count, int32_t volume, bool loop) {
  if (Failed()) return;
  int32_t v = kEffectVoices - 1;
  for (int32_t i = 1; i < kEffectVoices; ++i) {
    if (voices_[i].remaining == 0) {
      v = i;
      break;
    }
  }
  EffectVoice& voice = voices_[v];
  bool playable = data && count > 0;
  voice.pointer = playable ? data : nullptr;
  voice.remaining = playable ? count : 0;
  voice.volume = volume;
  voice.loopLength = playable && loop ? count : 0;
  if (Started() && playable) MixEffectNow(voice);
}

// Mixes the effect into the samples already rendered ahead of the device,
// from the effect delay on, so that it is heard before the next render.
// After a start nothing is rendered yet and the buffer is silence up to
// where the first render would begin: the effect fills that stretch, and
// rendering goes on from its end, so no part of the effect is written
// where a render would overwrite it.
void TEnveloper::MixEffectNow(EffectVoice& voice) {
  const int32_t n = ActiveSize();
  int64_t p = QueryDevicePosition();
  int64_t from = p + std::clamp(effectDelay, 0, n - 1);
  if (firstFill_) {
    renderEnd_ = p + std::clamp(renderAhead, 0, n - 1) - 2;
    renderStart_ = renderEnd_;
    firstFill_ = false;
  }
  int64_t count = std::min<int64_t>(renderEnd_ - from, n);
  int16_t* samples = Samples();
  for (int64_t k = 0; k < count && voice.remaining > 0; ++k) {
    int32_t index = static_cast<int32_t>((from + k) % n);
    samples[index] = Clip(samples[index] + static_cast<int64_t>(voice.pointer[0] - 128) * voice.volume);
    if (--voice.remaining == 0 && voice.loopLength > 0) {
      voice.remaining = voice.loopLength;
      voice.pointer -= voice.loopLength;
    }
    ++voice.pointer;
  }
}

void TEnveloper::Render() {
  if (!Started() || Failed()) return;
  double began = CurrentClock().NowMs();
  const int32_t n = ActiveSize();
  int64_t p = QueryDevicePosition();
  if (calibrationWidth > 0) {
    WriteCalibrationSignal();
    return;
  }
  // The writer stays less than the whole buffer ahead of the device.
  int64_t ahead = std::clamp(renderAhead, 0, n - 1);
  int64_t start, end;
  if (firstFill_) {
    start = p + ahead - 2;
    end = p + ahead - 1;
    firstFill_ = false;
  } else {
    start = renderEnd_;
    end = p + n - 1;
  }
  if (end - p > ahead) end = p + ahead;
  renderStart_ = start;
  renderEnd_ = end;
  int32_t from = start < 0 ? 0 : static_cast<int32_t>(start % n);
  int32_t to = end < 0 ? 0 : static_cast<int32_t>(end % n);
  RenderSamples(from, (to - from + n) % n, p);
  renderLag_ = PlayPosition() - start;
  renderMs_ = CurrentClock().NowMs() - began;
}

void TEnveloper::RenderSamples(int32_t startIndex, int32_t count, int64_t eventClock) {
  const int32_t n = ActiveSize();
  if (n <= 0 || count <= 0) return;
  int16_t* samples = Samples();
  uint8_t* noise = Waveforms()[kNoiseWaveform].data();
  int32_t index = ((startIndex % n) + n) % n;
  const int32_t master = masterVolume;  // no track command changes it
  for (int32_t i = 0; i < count; ++i) {
    int64_t sum = 0;
    bool evenSample = (renderedSamples_ & 1) == 0;
    for (int32_t c = 0; c < kToneChannels; ++c) RenderChannel(channels_[c], c, eventClock, evenSample, master, sum);

    // At tempo 120 one tick per sample. The fraction is kept below 120 at
    // every sample: the same ticks as letting it grow through the render,
    // without overflowing at high tempos.
    fraction_ += tempo;
    tick_ += static_cast<uint32_t>(fraction_ / 120);
    fraction_ %= 120;

    for (EffectVoice& voice : voices_) {
      if (voice.remaining <= 0) continue;
      sum += static_cast<int64_t>(voice.pointer[0] - 128) * voice.volume;
      if (--voice.remaining == 0 && voice.loopLength > 0) {
        voice.remaining = voice.loopLength;
        voice.pointer -= voice.loopLength;
      }
      ++voice.pointer;
    }

    samples[index] = Clip(sum);
    noise[renderedSamples_ % kWaveformLength] = static_cast<uint8_t>(90 + NextNoise() % 78);
    if (++index == n) index = 0;
    ++eventClock;
    ++renderedSamples_;
  }
}

void TEnveloper::RenderChannel(ToneChannel& ch, int32_t c, int64_t eventClock, bool evenSample, int32_t master,
                               int64_t& sum) {
  if (!ch.track) ch.state = TrackState::Stopped;
  if (!ch.directControl && ch.state != TrackState::Playing) return;
  if (ch.eventHead != ch.eventTail) ApplyEvents(ch, eventClock);

  // The amplitude. Products are taken in 64 bits: they stay far inside 32
  // bits for every level a track can set, and a script's odd volume must
  // not wrap round into a loud wrong sign.
  int64_t f;
  if (ch.directControl)
    f = ch.volume;
  else if (ch.rest)
    f = 0;
  else
    f = int64_t{envelopes_[ch.envelope][ch.envelopePosition >> 11]} * ch.volume * ch.secondVolume;
  if (master < 256) f = f * master / 256;

  if (f > 0) {
    uint8_t level = ch.waveform[ch.phase >> (32 - ch.shift)];
    // f × level div 2048 − f div 16; both terms are positive, so the
    // divisions are shifts.
    const auto positive = static_cast<uint64_t>(f);
    sum += static_cast<int64_t>(positive * level >> 11) - static_cast<int64_t>(positive >> 4);
    if (!ch.sampleMode) {
      ch.phase += ch.increment;
    } else {
      // A sample plays once: the phase stops within two steps of its end,
      // where the buffer holds silence.
      int32_t phase = static_cast<int32_t>(ch.phase);
      if (phase >= 0 || phase < static_cast<int32_t>(0u - 2u * ch.increment)) ch.phase += ch.increment;
    }
    if (ch.vibratoSpeed != 0) {
      if (ch.vibratoCounter > 0) {
        ch.vibratoCounter -= tempo;
      } else {
        uint32_t swing = static_cast<uint32_t>(sine_[ch.vibratoPhase >> 21]) *
                         static_cast<uint32_t>(static_cast<int32_t>(ch.increment) / 512) *
                         static_cast<uint32_t>(ch.vibratoDepth);
        ch.phase += static_cast<uint32_t>(static_cast<int32_t>(swing) / 256);
        if (evenSample) ch.vibratoPhase += ch.vibratoSpeed;
      }
    }
  }

  if (evenSample && ch.envelopePosition + ch.envelopeSpeed < 65536)
    ch.envelopePosition = static_cast<uint16_t>(ch.envelopePosition + ch.envelopeSpeed);

  // Portamento: a straight line from start to target over the note,
  // (target div length) × (length + tick − next event tick) +
  // (start div length) × (next event tick − tick).
  int32_t length = ch.portamentoLength;
  if (length > 0) {
    uint32_t done = static_cast<uint32_t>(length) + tick_ - ch.nextEventTick;
    uint32_t left = ch.nextEventTick - tick_;
    ch.increment = ch.portamentoTargetStep * done + ch.portamentoStartStep * left;
  }

  if (ch.state == TrackState::Playing && static_cast<int32_t>(tick_ - ch.nextEventTick) >= 0) RunTrackCommands(c);
}

// Bursts of a 441 Hz square wave under a triangle centred on the play
// position plus the offset: the calibration dialog moves the offset until
// the listener hears the loudest sound, which makes it the output latency.
void TEnveloper::WriteCalibrationSignal() {
  const int32_t n = ActiveSize();
  const int64_t width = calibrationWidth;
  int64_t centre = ((int64_t{PlayIndex()} + positionOffset) % n + n) % n;
  int16_t* samples = Samples();
  for (int32_t i = 0; i < n; ++i) {
    int64_t value = 0;
    if (i % 100 < 50) {
      int64_t d = i - centre;
      if (d > n / 2) d -= n;
      if (d < -(n / 2)) d += n;
      int64_t distance = d < 0 ? -d : d;
      if (distance < width) value = (width - distance) * 20000 / width;
    }
    samples[i] = static_cast<int16_t>(value);
  }
}

// xorshift32: small, fast and the same everywhere.
uint32_t TEnveloper::NextNoise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return noiseState_;
}

}  // namespace vorda
