// Feeds arbitrary bytes to the WAV loader, as they are and behind a valid
// header whose fields come from the first bytes, so that most inputs reach
// the conversion. Loading must never crash or read outside the bytes; the
// sound it answers must hold no more than the bound, nothing when it is not
// a WAV, and must play on an effect voice without reading outside itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "device/audio_output.h"
#include "sound/enveloper.h"
#include "sound/wav_loader.h"

namespace {

void Load(const std::string& bytes) {
  vorda::TWavLoader sound = vorda::TWavLoader::FromBytes(bytes);
  if (sound.SampleCount() < 0 || sound.SampleCount() > vorda::TWavLoader::kMaxSamples) std::abort();
  if ((sound.NotWav() || sound.NoData()) && sound.SampleCount() != 0) std::abort();
  // A short stretch of it on an effect voice; the voice reads only the
  // sound's own bytes.
  static vorda::TEnveloper synth(std::make_unique<vorda::device::ManualAudioOutput>());
  synth.StopAllEffects();
  synth.PlayEffect(sound.Samples(), sound.SampleCount(), 100, (bytes.size() & 1) != 0);
  synth.RenderSamples(0, 300, 0);
  synth.StopAllEffects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exact copies, so that reading past the end is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Load(bytes);
  if (size >= 8) {
    // "RIFF", a size, "WAVEfmt ", a format chunk size of 16, then the
    // channels, rate, block alignment and bits from the input, "data" and
    // the rest of the input as samples.
    std::string file("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22);
    file.append(reinterpret_cast<const char*>(data), 2);      // channels
    file.append(reinterpret_cast<const char*>(data + 2), 2);  // rate, low half
    file.append("\0\0\0\0\0\0", 6);                            // rate high half, byte rate
    file.append(reinterpret_cast<const char*>(data + 4), 2);  // block alignment
    file.append(reinterpret_cast<const char*>(data + 6), 2);  // bits
    file += "data";
    file.append(4, '\0');
    file.append(reinterpret_cast<const char*>(data + 8), size - 8);
    Load(file);
  }
  return 0;
}
