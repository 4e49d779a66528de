// Offline rendering: the player's timer ticks on a simulated device.
#include "sound/offline_render.h"

#include <cmath>

#include "device/audio_output.h"
#include "resources/file_replacement.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "sound/sondrel.h"

namespace vorda {
namespace {

// What the main window sets: a second of buffer and a 1,000-sample effect
// delay.
constexpr int32_t kPlayerBufferSize = 44100;
constexpr int32_t kPlayerDelay = 1000;
// The device plays one timer interval between ticks.
constexpr int32_t kSamplesPerTick = device::kAudioSampleRate * kSondrelInterval / 1000;

// Low byte first, as WAV stores its numbers.
void Append16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Append32(std::string& out, uint32_t value) {
  Append16(out, value & 0xFFFF);
  Append16(out, value >> 16);
}

}  // namespace

// Built with a backslash separator and then turned into a native path.
std::string KernelWaveTablePath() { return ToNativePath(ProgramFolder() + "\\kernel\\tones.wdt"); }

// Renders with the wave table kept beside the program.
bool RenderMusicFile(const std::string& sdzNativePath, double seconds, std::vector<int16_t>& samples,
                     std::string* error) {
  return RenderMusicFile(sdzNativePath, seconds, KernelWaveTablePath(), samples, error);
}

// Renders `seconds` of audio into samples. Each step advances the player one tick and then takes
// one tick's worth of samples from the simulated device. On failure samples is left empty, and
// error, when given, receives the message.
bool RenderMusicFile(const std::string& sdzNativePath, double seconds, const std::string& waveTableNativePath,
                     std::vector<int16_t>& samples, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  samples.clear();
  // NaN and infinities are refused before the length is turned into a sample count.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxRenderSeconds)
    return fail("the length to render must be from 0 to " + std::to_string(static_cast<int>(kMaxRenderSeconds)) +
                " seconds");

  // Moving the unique_ptr into the player moves only ownership, so the raw pointer still reaches
  // the same device.
  auto output = std::make_unique<device::ManualAudioOutput>();
  device::ManualAudioOutput* device = output.get();
  TSondrel sondrel(std::move(output));
  TEnveloper& synth = sondrel.Synthesizer();
  // The table a render uses is the one asked for, never one that happens
  // to lie in the current directory.
  synth.Waveforms() = DefaultWaveTable();
  synth.Envelopes() = DefaultEnvelopes();
  // An empty path keeps the default tables set just above.
  if (!waveTableNativePath.empty()) {
    try {
      sondrel.LoadWaveTable(ToKernelPath(waveTableNativePath));
    } catch (const EInOutError& e) {
      return fail(e.what());
    }
  }
  // Set to the main window's values before the music is loaded.
  sondrel.SetBufferSize(kPlayerBufferSize);
  sondrel.SetDelay(kPlayerDelay);

  switch (sondrel.LoadMusic(ToKernelPath(sdzNativePath))) {
    case kSoundOpenFailed: return fail(sdzNativePath + ": cannot be read.");
    case kSoundNotMusic: return fail(sdzNativePath + ": not a music file, or a track runs past its end.");
    default: break;
  }
  if (sondrel.PlayMusic() != kSoundOk) return fail("the simulated sound output did not start");

  // Seconds times the device rate, rounded to the nearest sample.
  const size_t total = static_cast<size_t>(std::llround(seconds * device::kAudioSampleRate));
  samples.resize(total);
  for (size_t done = 0; done < total;) {
    sondrel.Tick();
    // The last run may be shorter than a tick, so exactly total samples are filled, each run after
    // one Tick.
    int32_t run = static_cast<int32_t>(std::min<size_t>(kSamplesPerTick, total - done));
    device->Play(samples.data() + done, run);
    done += static_cast<size_t>(run);
  }
  return true;
}

// Writes a 44-byte header for 16-bit mono PCM at the device rate, then the samples low byte first.
bool WriteWavFile(const std::string& nativePath, const std::vector<int16_t>& samples, std::string* error) {
  // Two bytes per sample; the WAV size fields hold 32 bits.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  std::string file;
  file.reserve(44 + dataBytes);
  file += "RIFF";
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  Append32(file, 36 + dataBytes);
  file += "WAVEfmt ";
  Append32(file, 16);                                 // format chunk size
  Append16(file, 1);                                  // PCM
  Append16(file, 1);                                  // mono
  Append32(file, device::kAudioSampleRate);           // samples per second
  Append32(file, device::kAudioSampleRate * 2);       // bytes per second
  Append16(file, 2);                                  // block alignment
  Append16(file, 16);                                 // bits per sample
  file += "data";
  Append32(file, dataBytes);
  for (int16_t sample : samples) Append16(file, static_cast<uint16_t>(sample));
  // The whole file is built in memory and handed over in one call.
  return ReplaceFileContent(ToKernelPath(nativePath), file, error);
}

}  // namespace vorda
