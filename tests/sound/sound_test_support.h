// Helpers of the synthesizer tests: track bytes built command by command,
// music and WAV files made in memory, a synthesizer on a device the test
// plays by hand, and a checksum of rendered samples.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/audio_output.h"
#include "sound/enveloper.h"
#include "sound/sondrel.h"

namespace vorda::test {

// The bytes of one track.
class TrackBytes {
 public:
  TrackBytes& Byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  TrackBytes& Word(uint32_t w) { return Byte(w & 0xFF).Byte(w >> 8 & 0xFF); }
  TrackBytes& Text(const std::string& text) {
    for (char c : text) Byte(static_cast<uint8_t>(c));
    return Byte(0);
  }
  TrackBytes& Note(int note, int length) { return Byte(static_cast<uint8_t>(note)).Word(length); }
  TrackBytes& Rest(int length) { return Byte('c').Word(length); }
  TrackBytes& Volume(int v) { return Byte('d').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& EnvelopeSpeed(int v) { return Byte('e').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& Tone(int v) { return Byte('f').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& Tempo(int v) { return Byte('g').Word(v); }
  // A jump by `offset` bytes from the jump command itself.
  TrackBytes& Jump(int32_t offset) {
    return Byte('h').Word(static_cast<uint32_t>(offset) & 0xFFFF).Word(static_cast<uint32_t>(offset) >> 16);
  }
  TrackBytes& Tie() { return Byte('i'); }
  TrackBytes& Slide(int from, int to, int length) {
    return Byte('j').Byte(static_cast<uint8_t>(from)).Byte(static_cast<uint8_t>(to)).Word(length);
  }
  TrackBytes& Envelope(int v) { return Byte('k').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& Sync() { return Byte('l'); }
  TrackBytes& Marker(const std::string& text) { return Byte('m').Text(text); }
  TrackBytes& Detune(int v) { return Byte('n').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& FileNameText(const std::string& text) { return Byte('o').Text(text); }
  TrackBytes& Nothing() { return Byte('p'); }
  TrackBytes& Waveform(int number, const std::array<uint8_t, 32>& levels) {
    Byte('q').Byte(static_cast<uint8_t>(number));
    for (uint8_t b : levels) Byte(b);
    return *this;
  }
  TrackBytes& EnvelopeShape(int number, const std::array<uint8_t, 32>& levels) {
    Byte('r').Byte(static_cast<uint8_t>(number));
    for (uint8_t b : levels) Byte(b);
    return *this;
  }
  TrackBytes& Vibrato(int restart, int speed, int depth) {
    return Byte('s')
        .Byte(static_cast<uint8_t>(restart))
        .Byte(static_cast<uint8_t>(speed))
        .Byte(static_cast<uint8_t>(depth));
  }
  TrackBytes& SampleMode(int v) { return Byte('t').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& LoadSample(const std::string& kernelPath, int tone) {
    return Byte('u').Text(kernelPath).Byte(static_cast<uint8_t>(tone));
  }
  TrackBytes& VibratoDelay(int v) { return Byte('v').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& SecondVolume(int v) { return Byte('w').Byte(static_cast<uint8_t>(v)); }
  TrackBytes& End() { return Byte(255); }
  int32_t Size() const { return static_cast<int32_t>(bytes.size()); }

  std::vector<uint8_t> bytes;
};

// A music file: the version, the track count 10 and the ten tracks (an
// absent one is written with length 0).
inline std::string MusicFile(const std::array<std::optional<TrackBytes>, 10>& tracks, int32_t version = 1000) {
  std::string file;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  put32(static_cast<uint32_t>(version));
  file += static_cast<char>(10);
  for (const auto& track : tracks) {
    put32(track ? static_cast<uint32_t>(track->Size()) : 0u);
    if (track) file.append(track->bytes.begin(), track->bytes.end());
  }
  return file;
}

// A WAV file with a 16-byte format chunk; a negative `blockAlign` means
// channels × bits / 8.
inline std::string WavFile(uint32_t rate, int bits, int channels, const std::vector<uint8_t>& data,
                           int blockAlign = -1) {
  std::string file;
  auto put16 = [&](uint32_t v) {
    file += static_cast<char>(v & 0xFF);
    file += static_cast<char>(v >> 8 & 0xFF);
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
  file += "RIFF";
  put32(static_cast<uint32_t>(36 + data.size()));
  file += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(static_cast<uint32_t>(channels));
  put32(rate);
  put32(rate * static_cast<uint32_t>(align));
  put16(static_cast<uint32_t>(align));
  put16(static_cast<uint32_t>(bits));
  file += "data";
  put32(static_cast<uint32_t>(data.size()));
  file.append(data.begin(), data.end());
  return file;
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& values) {
  std::vector<uint8_t> bytes;
  for (int16_t v : values) {
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  return bytes;
}

// A synthesizer over a device the test plays by hand.
struct SynthRig {
  SynthRig() : SynthRig(std::make_unique<device::ManualAudioOutput>()) {}
  explicit SynthRig(std::unique_ptr<device::ManualAudioOutput> output)
      : device(output.get()), synth(std::move(output)) {}

  // Renders `count` samples from buffer index 0 with the event clock at 0
  // and answers them.
  std::vector<int16_t> RenderFromStart(int32_t count) {
    synth.RenderSamples(0, count, 0);
    return std::vector<int16_t>(synth.Samples(), synth.Samples() + count);
  }
  // Renders one sample at a time into index 0, answering each.
  std::vector<int16_t> RenderOneByOne(int32_t count, int64_t clock = 0) {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < count; ++i) {
      synth.RenderSamples(0, 1, clock + i);
      out.push_back(synth.Samples()[0]);
    }
    return out;
  }

  device::ManualAudioOutput* device;
  TEnveloper synth;
};

// A timer component over a device the test plays by hand.
struct SondrelRig {
  SondrelRig() : SondrelRig(std::make_unique<device::ManualAudioOutput>()) {}
  explicit SondrelRig(std::unique_ptr<device::ManualAudioOutput> output)
      : device(output.get()), sondrel(std::move(output)) {}

  // Ticks, then lets the device play one timer interval; answers what it played.
  std::vector<int16_t> TickAndPlay(int32_t samples = 2205) {
    sondrel.Tick();
    std::vector<int16_t> out(static_cast<size_t>(samples));
    device->Play(out.data(), samples);
    return out;
  }

  device::ManualAudioOutput* device;
  TSondrel sondrel;
};

// FNV-1a over the samples' little-endian bytes.
inline uint32_t Fnv1a(const std::vector<int16_t>& samples) {
  uint32_t hash = 2166136261u;
  for (int16_t s : samples) {
    for (int shift : {0, 8}) {
      hash ^= static_cast<uint8_t>(static_cast<uint16_t>(s) >> shift);
      hash *= 16777619u;
    }
  }
  return hash;
}

inline bool AllSilent(const std::vector<int16_t>& samples) {
  for (int16_t s : samples)
    if (s != 0) return false;
  return true;
}

}  // namespace vorda::test
