// How fast the synthesizer renders: a minute of music on all ten tone
// channels, each with vibrato and slides between its notes, under nine
// looping effect voices, rendered tick by tick as the player does (50 ms of
// the device between ticks). The counter times_real_time is how many times
// faster than the music plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "device/audio_output.h"
#include "sound/enveloper.h"

namespace vorda {
namespace {

constexpr int32_t kSeconds = 60;
constexpr int32_t kSamplesPerTick = 2205;

// A track that loops for ever: notes with vibrato, joined by slides.
std::vector<uint8_t> BusyTrack(int32_t channel) {
  std::vector<uint8_t> t = {'f', static_cast<uint8_t>(channel * 9), 'd', 50, 'k', static_cast<uint8_t>(channel % 4),
                            'e', 2, 's', 1, 6, 4};
  size_t loop = t.size();
  for (int32_t i = 0; i < 6; ++i) {
    uint8_t note = static_cast<uint8_t>(24 + channel * 3 + i * 2);
    t.insert(t.end(), {note, 0xE8, 0x03});  // 1,000 × 2 ticks
    t.insert(t.end(), {'j', note, static_cast<uint8_t>(note + 5), 0xF4, 0x01});
  }
  int32_t back = -static_cast<int32_t>(t.size() - loop);
  t.insert(t.end(), {'h', static_cast<uint8_t>(back & 0xFF), static_cast<uint8_t>(back >> 8 & 0xFF),
                     static_cast<uint8_t>(back >> 16 & 0xFF), static_cast<uint8_t>(back >> 24 & 0xFF)});
  return t;
}

void BM_RenderAMinuteOfMusic(benchmark::State& state) {
  auto output = std::make_unique<device::ManualAudioOutput>();
  device::ManualAudioOutput* device = output.get();
  TEnveloper synth(std::move(output));
  synth.SetBufferSize(44100);
  std::vector<std::vector<uint8_t>> tracks;
  for (int32_t c = 0; c < kToneChannels; ++c) tracks.push_back(BusyTrack(c));
  for (int32_t c = 0; c < kToneChannels; ++c)
    synth.AssignTrack(c, tracks[c].data(), static_cast<int32_t>(tracks[c].size()));
  std::vector<std::vector<uint8_t>> effects;
  for (int32_t v = 0; v < 9; ++v) {
    std::vector<uint8_t> bytes(30000 + v * 1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(128 + (i * (v + 3)) % 64 - 32);
    effects.push_back(std::move(bytes));
  }
  synth.Start();
  for (const auto& bytes : effects) synth.PlayEffect(bytes.data(), static_cast<int32_t>(bytes.size()), 20, true);

  for (auto _ : state) {
    for (int32_t tick = 0; tick < kSeconds * 20; ++tick) {
      synth.Render();
      device->Advance(kSamplesPerTick);
    }
    benchmark::DoNotOptimize(synth.Samples()[0]);
  }
  for (int32_t c = 0; c < kToneChannels; ++c)
    if (synth.Channel(c).state != TrackState::Playing) state.SkipWithError("a channel stopped");
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAMinuteOfMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vorda
