// The synthesizer's owner and only door: loads the wave table ("tones.wdt")
// and compiled music files (".sdz", up to ten tracks, one per tone channel),
// plays and stops the music, loads and plays WAV effects, and renders the
// synthesizer on every tick of its timer.
//
// The timer itself belongs to the owner (the main window): it calls Tick
// every Interval() milliseconds, and the frame loop and other long work call
// it too, so that sound keeps flowing while the main thread is busy.
//
// File names are kernel paths (backslashes; a relative one is taken from
// the current directory). Nothing here raises toward scripts: failures are
// status codes, and a failed sound output makes every play operation do
// nothing, so a machine without sound runs silently. Only loading the wave
// table raises (EInOutError) when its file is missing.
//
// Music file (.sdz), little-endian: a 32-bit version (above 1200 gives
// status 5, the file still loads), one byte holding 10 (the track count),
// then for each channel 0-9 a 32-bit length L and L bytes of track (L <= 0:
// no track).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/enveloper.h"
#include "sound/wav_loader.h"

namespace vorda {

// What the last load or start gave.
enum SoundStatus : uint8_t {
  kSoundOk = 0,
  kSoundOpenFailed = 1,   // the file could not be opened
  kSoundNotWav = 2,       // not a WAV file
  kSoundNotMusic = 3,     // not a music file, or a track longer than the file
  kSoundOutputFailed = 4,
  kSoundNewerMusic = 5,   // version above 1200 (the music is still loaded)
};

inline constexpr int32_t kSondrelInterval = 50;
inline constexpr int32_t kMusicTrackCount = 10;
inline constexpr int32_t kNewestMusicVersion = 1200;
// The wave table file: 96 waveforms of 32 bytes, then 16 envelopes of 32 steps.
inline constexpr int32_t kWaveTableFileSize = kWaveformCount * kWaveformLength + kEnvelopeCount * kEnvelopeSteps;

class TSondrel {
 public:
  // Creates the synthesizer over `output` (or the process-wide maker's) and
  // loads "tones.wdt" from the current directory when there is one.
  explicit TSondrel(std::unique_ptr<device::AudioOutput> output = nullptr);
  ~TSondrel();
  TSondrel(const TSondrel&) = delete;
  TSondrel& operator=(const TSondrel&) = delete;

  // Milliseconds between the owner's calls of Tick.
  int32_t Interval() const { return kSondrelInterval; }

  // The output's buffer size N for the next start (256 <= n < 60000).
  int32_t BufferSize() const { return synth_->PendingSize(); }
  void SetBufferSize(int32_t n) { synth_->SetBufferSize(n); }
  // The effect delay in samples; kept only when 0 <= n < BufferSize - 10.
  int32_t Delay() const { return synth_->effectDelay; }
  void SetDelay(int32_t n);

  // Reads waveforms and envelopes (a shorter file sets what it holds).
  // Raises EInOutError when the file cannot be read.
  void LoadWaveTable(const std::string& file);
  uint8_t LoadMusic(const std::string& file);
  // The same from the bytes of a music file.
  uint8_t LoadMusicFromBytes(std::string_view bytes);
  uint8_t PlayMusic();
  void StopMusic();
  void FreeMusic();
  // Starts the synthesizer (true) or stops the output (false).
  uint8_t SetEnabled(bool enabled);
  void StartOutput();

  // A loaded WAV sound, owned here until FreeEffect, or nullptr (status 1
  // or 2).
  TWavLoader* LoadEffect(const std::string& file);
  void PlayEffect(TWavLoader* sound, int32_t volume, bool loop);
  // Stops the output and every effect, then frees the sound when it is one
  // of ours: everything playing falls silent until the next play.
  void FreeEffect(TWavLoader* sound);

  void SetMasterVolume(int32_t volume);
  void SetRenderAhead(int32_t samples) { synth_->renderAhead = samples; }
  // Width > 0 writes the calibration signal instead of rendering, around the
  // play position plus `offset`; width 0 ends it, keeping the offset.
  void Calibrate(int32_t width, int32_t offset);
  void QueueEvent(int32_t channel, int32_t type, int32_t time, int32_t value);
  // 0: play position (with its offset); 1: render start; 2: render end;
  // 3: render lag; anything else 0.
  int32_t Position(int32_t which);
  void Tick();

  uint8_t Status() const { return status_; }
  bool OutputFailed() const { return synth_->Failed(); }
  TEnveloper& Synthesizer() { return *synth_; }
  bool HasTrack(int32_t channel) const { return !tracks_[channel].empty(); }
  const TWavLoader* LastEffect() const { return lastEffect_; }
  double LastEffectStartMs() const { return lastEffectStartMs_; }

 private:
  void FreeTracks();

  std::unique_ptr<TEnveloper> synth_;
  std::array<std::vector<uint8_t>, kMusicTrackCount> tracks_;
  std::vector<std::unique_ptr<TWavLoader>> effects_;
  uint8_t status_ = kSoundOk;
  const TWavLoader* lastEffect_ = nullptr;
  double lastEffectStartMs_ = 0;
};

}  // namespace vorda
