// The looping wave output over an AudioOutput.
#include "sound/sound_generator.h"

#include <algorithm>

#include "sound/audio_output_maker.h"

namespace vorda {

// Any code not listed gives "MMSYSTEM" followed by its decimal digits; for example, 11 gives
// "MMSYSTEM11".
std::string ErrorTextOfResult(int32_t code) {
  switch (code) {
    case 0: return "MMSYSERR_NOERROR";
    case 2: return "MMSYSERR_BADDEVICEID";
    case 4: return "MMSYSERR_ALLOCATED";
    case 5: return "MMSYSERR_INVALHANDLE";
    case 6: return "MMSYSERR_NODRIVER";
    case 7: return "MMSYSERR_NOMEM";
    case 8: return "MMSYSERR_NOTSUPPORTED";
    case 32: return "WAVERR_BADFORMAT";
    case 34: return "WAVERR_UNPREPARED";
    case 35: return "WAVERR_SYNC";
    default: return "MMSYSTEM" + std::to_string(code);
  }
}

WaveTable DefaultWaveTable() {
  WaveTable table;
  for (auto& waveform : table) {
    std::fill(waveform.begin(), waveform.begin() + kWaveformLength / 2, uint8_t{103});
    std::fill(waveform.begin() + kWaveformLength / 2, waveform.end(), uint8_t{153});
  }
  return table;
}

// When an output is passed in, outputMade_ starts out true, so Start never asks the maker for
// another one. The trailing () zeroes every sample.
TSoundGenerator::TSoundGenerator(std::unique_ptr<device::AudioOutput> output)
    : output_(std::move(output)),
      outputMade_(output_ != nullptr),
      samples_(new int16_t[kSampleBufferCapacity]()),
      waveforms_(DefaultWaveTable()) {}

TSoundGenerator::~TSoundGenerator() { Stop(); }

void TSoundGenerator::SetBufferSize(int32_t n) {
  if (n >= kMinBufferSize && n < kBufferSizeLimit) pendingSize_ = n;
}

void TSoundGenerator::Silence() { std::fill(samples_.get(), samples_.get() + activeSize_, int16_t{0}); }

void TSoundGenerator::Start() {
  if (started_) return;
  // The pending size takes effect only here. A SetBufferSize call made while the output runs waits
  // for the next start.
  activeSize_ = pendingSize_;
  Silence();
  lastDeviceCount_ = 0;
  devicePosition_ = 0;
  playIndex_ = 0;
  // The maker is asked only once. If it gives nullptr, every later start fails with "no sound
  // device".
  if (!outputMade_) {
    output_ = MakeAudioOutput();
    outputMade_ = true;
  }
  std::string reason;
  if (!output_ || !output_->Start(samples_.get(), activeSize_, &reason)) {
    // The device's own reason says more than any code of ours; the code is
    // the one a machine without a sound driver gives.
    lastResult_ = kResultNoDriver;
    lastErrorText_ = "Cannot open the sound output: " + (output_ ? reason : std::string("no sound device"));
    // After a failure started_ stays false, so Stop does nothing and the next Start tries again.
    failed_ = true;
    return;
  }
  lastResult_ = kResultNoError;
  failed_ = false;
  started_ = true;
}

void TSoundGenerator::Stop() {
  if (!started_) return;
  output_->Stop();
  Silence();
  started_ = false;
}

int64_t TSoundGenerator::QueryDevicePosition() {
  if (!started_) return 0;
  uint32_t count = output_->SamplesPlayed();
  // Unsigned subtraction follows the device across its 32-bit wrap-around. A last count of
  // 4,294,967,290 followed by a count of 10 adds 16.
  devicePosition_ += static_cast<uint32_t>(count - lastDeviceCount_);
  lastDeviceCount_ = count;
  // Example: with N at 44,100, a position of 100,000 gives a play index of 11,800.
  playIndex_ = static_cast<int32_t>(devicePosition_ % activeSize_);
  return devicePosition_;
}

}  // namespace vorda
