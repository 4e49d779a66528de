// The synthesizer: ten tone channels and nine effect voices rendered into
// the wave output's looping buffer (TEnveloper derives from TSoundGenerator),
// in the manner of the sound chips of home computers.
//
// A tone channel plays one 32-byte waveform of the wave table, or a loaded
// sample, under a 32-step volume envelope, with detune, portamento and
// vibrato. It is driven by a compiled music track (its byte commands are
// run in track_commands.cpp) or, once a script queues a control event for
// it, by its event queue ("direct control": notes from the track are then
// ignored, and the events set its volume and frequency). The effect voices
// play loaded WAV sounds, once or looping.
//
// On every timer tick Render writes the samples from where the last render
// stopped up to the render-ahead distance past the device's play position.
// All arithmetic on phases and increments is 32-bit and wraps; divisions
// truncate toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_generator.h"
#include "sound/synth_tables.h"

namespace vorda {

inline constexpr int32_t kToneChannels = 10;
inline constexpr int32_t kEffectVoices = 10;  // voices 1 to 9 are used
inline constexpr int32_t kEventQueueSize = 64;
inline constexpr int32_t kFirstSampleTone = 96;
inline constexpr int32_t kSampleSlots = 16;
inline constexpr int32_t kRestNote = 99;

enum class TrackState : uint8_t { Stopped, Playing, Waiting };

// A control event from a script: at sample time `time`, type 1 sets the
// channel's phase increment to `value`, type 2 its volume.
struct ChannelEvent {
  int32_t time = 0;
  int32_t type = 0;
  int32_t value = 0;
};

struct ToneChannel {
  // The channel's compiled music and the offset of its next command.
  const uint8_t* track = nullptr;
  int32_t trackLength = 0;
  int64_t trackPosition = 0;
  TrackState state = TrackState::Stopped;
  uint32_t nextEventTick = 0;
  uint64_t lastJumpSample = UINT64_MAX;  // the sample of the last jump

  bool directControl = false;
  int32_t eventHead = 0;  // next to apply
  int32_t eventTail = 0;  // next free

  int32_t tone = 0;
  const uint8_t* waveform = nullptr;  // the waveform's 32 bytes, or a sample buffer
  int32_t shift = 5;                  // log2 of the waveform's length
  bool sampleMode = false;
  uint32_t phase = 0;
  uint32_t increment = 0;
  int8_t detune = 0;
  bool rest = false;
  bool tie = false;
  int32_t envelope = 0;
  uint16_t envelopePosition = 0;  // the step is position div 2048
  int32_t envelopeSpeed = 5;
  uint16_t volume = 0;
  uint16_t secondVolume = 128;
  uint32_t portamentoStart = 0;
  uint32_t portamentoTarget = 0;
  int32_t portamentoLength = -1;  // in ticks; inactive unless positive
  // start div length and target div length, taken once when a slide starts
  uint32_t portamentoStartStep = 0;
  uint32_t portamentoTargetStep = 0;
  uint32_t vibratoSpeed = 0;      // stored shifted left by 16
  int32_t vibratoDepth = 0;
  uint32_t vibratoPhase = 0;
  int32_t vibratoDelay = 0;  // in samples × tempo units
  int32_t vibratoCounter = 0;
  bool vibratoRestart = false;

  // Last, apart from the fields every sample reads.
  std::array<ChannelEvent, kEventQueueSize> events{};
};

struct EffectVoice {
  const uint8_t* pointer = nullptr;
  int32_t remaining = 0;
  int32_t volume = 0;
  int32_t loopLength = 0;  // 0 for a one-shot
};

// A loaded sample in a slot: a power-of-two buffer, at least 4 bytes.
struct SampleSlot {
  std::vector<uint8_t> buffer;
  int32_t shift = 0;
};

class TEnveloper : public TSoundGenerator {
 public:
  explicit TEnveloper(std::unique_ptr<device::AudioOutput> output = nullptr);

  // Starts the output (when not started) and, whether or not it failed,
  // empties every event queue, ends direct control and arranges a first
  // fill for the next render.
  void Start() override;

  // Gives channel 0-9 a track (the bytes stay the caller's until replaced
  // or cleared) and starts it at the current tick.
  void AssignTrack(int32_t channel, const uint8_t* data, int32_t length);
  // Takes every channel's track away (before the caller frees the bytes).
  void ClearTracks();
  // Stops a channel's track through the sync rule.
  void StopChannel(int32_t channel);
  void StopLoopingEffects();
  void StopAllEffects();

  // Puts channel 0-9 under direct control and queues an event (a queue
  // holds at most 63; more are dropped).
  void QueueEvent(int32_t channel, int32_t type, int32_t time, int32_t value);
  // Plays a sound on a free effect voice (voice 9 when all are busy) and
  // mixes its start at once into what is already rendered. The bytes must
  // live while the voice plays (until StopAllEffects).
  void PlayEffect(const uint8_t* data, int32_t count, int32_t volume, bool loop);
  // Loads a WAV file (a kernel path; when missing, the same name in the
  // program's folder) into sample slot 96-111.
  void LoadSample(const std::string& fileName, int32_t tone);
  void SelectTone(int32_t channel, int32_t tone);
  // A track's note (0-95, or 99 for a rest), and its slide from one note
  // to another over `lengthTicks` (both notes 0-95, else nothing).
  void NoteOn(int32_t channel, int32_t note, bool tie);
  void StartPortamento(int32_t channel, int32_t fromNote, int32_t toNote, bool tie, int32_t lengthTicks);

  // The device's position plus the position offset while started, else 0.
  int64_t PlayPosition();
  // One timer tick's render (or the calibration signal); nothing unless
  // started and not failed.
  void Render();
  // Renders `count` samples into buffer indexes from `startIndex` on
  // (modulo N), the event clock starting at `eventClock`.
  void RenderSamples(int32_t startIndex, int32_t count, int64_t eventClock);

  // Settings.
  int32_t tempo = 120;
  int32_t masterVolume = 256;  // applied only below 256
  int32_t effectDelay = 2000;
  int32_t renderAhead = 20000;
  int32_t calibrationWidth = 0;
  int32_t positionOffset = 2000;

  // What the last render did (absolute sample positions).
  int64_t RenderStart() const { return renderStart_; }
  int64_t RenderEnd() const { return renderEnd_; }
  int64_t RenderLag() const { return renderLag_; }
  double RenderMilliseconds() const { return renderMs_; }

  uint32_t TickCounter() const { return tick_; }
  const ToneChannel& Channel(int32_t c) const { return channels_[c]; }
  const EffectVoice& Voice(int32_t v) const { return voices_[v]; }
  const SampleSlot& Slot(int32_t tone) const { return slots_[tone - kFirstSampleTone]; }
  EnvelopeTable& Envelopes() { return envelopes_; }
  // The texts the track commands "m" and "o" set.
  const std::string& MarkerText() const { return marker_; }
  const std::string& FileNameText() const { return fileName_; }

 private:
  void SyncWait(int32_t channel);
  void ApplyEvents(ToneChannel& ch, int64_t eventClock);
  void RenderChannel(ToneChannel& ch, int32_t c, int64_t eventClock, bool evenSample, int32_t master, int64_t& sum);
  void WriteCalibrationSignal();
  void MixEffectNow(EffectVoice& voice);
  // Track commands (track_commands.cpp).
  void RunTrackCommands(int32_t channel);
  void ExecuteTrackCommand(int32_t channel);
  uint32_t NextNoise();

  const int8_t* sine_;  // the sine table, looked up once
  std::array<ToneChannel, kToneChannels> channels_{};
  std::array<EffectVoice, kEffectVoices> voices_{};
  std::array<SampleSlot, kSampleSlots> slots_{};
  EnvelopeTable envelopes_;
  uint32_t tick_ = 0;
  int32_t fraction_ = 0;
  uint64_t renderedSamples_ = 0;
  uint32_t noiseState_;
  bool firstFill_ = true;
  int64_t renderStart_ = 0;
  int64_t renderEnd_ = 0;
  int64_t renderLag_ = 0;
  double renderMs_ = 0;
  std::string marker_;
  std::string fileName_;
};

}  // namespace vorda
