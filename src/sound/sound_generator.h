// The wave output: one circular buffer of signed 16-bit samples that the
// sound device plays over and over, and the synthesizer's wave table. The
// device reports how many samples it has played since the start; the
// synthesizer (TEnveloper, derived from this class) writes fresh samples
// just ahead of that position. Nothing is queued block by block.
//
// Starting opens the device over the first N samples, N taken from the
// buffer-size setting at that moment. A device that cannot be opened leaves
// the generator stopped with `Failed()` set and the reason in
// `LastErrorText()`; callers then skip all rendering and playing, so a
// machine without sound output runs silently. Only an explicit new start
// tries again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/audio_output.h"

namespace vorda {

inline constexpr int32_t kSampleBufferCapacity = 65536;
inline constexpr int32_t kWaveformCount = 96;
inline constexpr int32_t kWaveformLength = 32;
inline constexpr int32_t kDefaultBufferSize = 22050;
// The buffer sizes a setting may ask for: kMinBufferSize <= n < kBufferSizeLimit.
inline constexpr int32_t kMinBufferSize = 256;
inline constexpr int32_t kBufferSizeLimit = 60000;

// Result codes of the wave output and their texts.
inline constexpr int32_t kResultNoError = 0;
inline constexpr int32_t kResultBadDeviceId = 2;
inline constexpr int32_t kResultNoDriver = 6;

// The name of a wave-output result code ("MMSYSERR_NODRIVER", ...), or
// "MMSYSTEM" followed by the code for one without a name.
std::string ErrorTextOfResult(int32_t code);

using WaveTable = std::array<std::array<uint8_t, kWaveformLength>, kWaveformCount>;

// The wave table a generator starts with: every waveform a square wave,
// bytes 0-15 at 103 and 16-31 at 153 (128 is the zero line).
WaveTable DefaultWaveTable();

class TSoundGenerator {
 public:
  // Plays through `output`, or, when none is given, through one made by the
  // process-wide maker (sound/audio_output_maker.h) at the first start.
  explicit TSoundGenerator(std::unique_ptr<device::AudioOutput> output = nullptr);
  virtual ~TSoundGenerator();
  TSoundGenerator(const TSoundGenerator&) = delete;
  TSoundGenerator& operator=(const TSoundGenerator&) = delete;

  // The buffer size for the next start; kept only when
  // kMinBufferSize <= n < kBufferSizeLimit.
  void SetBufferSize(int32_t n);
  int32_t PendingSize() const { return pendingSize_; }
  // N: the samples the device loops, fixed at the last start.
  int32_t ActiveSize() const { return activeSize_; }

  // Opens the device over the first N samples, silenced. Does nothing when
  // already started.
  virtual void Start();
  // Closes the device and silences the buffer. Does nothing when stopped.
  void Stop();
  bool Started() const { return started_; }
  bool Failed() const { return failed_; }
  int32_t LastResult() const { return lastResult_; }
  const std::string& LastErrorText() const { return lastErrorText_; }

  // Asks the device where it is: the samples played since the start, as a
  // 64-bit count (the device's 32-bit count is followed across its
  // wrap-around, so the position in the buffer stays right however long
  // the sound runs). Also updates PlayIndex. 0 while stopped.
  int64_t QueryDevicePosition();
  // The last queried position modulo N.
  int32_t PlayIndex() const { return playIndex_; }

  int16_t* Samples() { return samples_.get(); }
  const int16_t* Samples() const { return samples_.get(); }
  WaveTable& Waveforms() { return waveforms_; }
  const WaveTable& Waveforms() const { return waveforms_; }

 private:
  void Silence();

  std::unique_ptr<device::AudioOutput> output_;
  bool outputMade_ = false;
  std::unique_ptr<int16_t[]> samples_;
  int32_t activeSize_ = kDefaultBufferSize;
  int32_t pendingSize_ = kDefaultBufferSize;
  int32_t lastResult_ = kResultNoError;
  std::string lastErrorText_;
  uint32_t lastDeviceCount_ = 0;
  int64_t devicePosition_ = 0;
  int32_t playIndex_ = 0;
  WaveTable waveforms_{};
  bool failed_ = false;
  bool started_ = false;
};

}  // namespace vorda
