// Feeds arbitrary bytes to the timer component as a music file: loads them,
// plays what loaded and renders it on a null device over a virtual clock,
// 50 ms per timer tick, as the player would. Also behind a valid header
// (version and track count 10), so that most inputs become a track and run
// through the command interpreter beside a busy track on another channel.
// Nothing a music file holds may crash, hang or read outside its tracks.
//
// Half a second is rendered per input: under the sanitizers and the
// coverage counters, rendering dominates, and seconds of it cut the inputs
// tried to a few a second, while the commands a track holds run in its
// first ticks unless its notes are long.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/audio_output.h"
#include "platform/clock.h"
#include "sound/sondrel.h"

namespace {

void Render(const std::string& bytes, vorda::VirtualClock& clock) {
  vorda::TSondrel sondrel(vorda::device::MakeNullAudioOutput());
  sondrel.SetBufferSize(44100);
  uint8_t status = sondrel.LoadMusicFromBytes(bytes);
  if (status != vorda::kSoundOk && status != vorda::kSoundNewerMusic && status != vorda::kSoundNotMusic)
    std::abort();
  if (status == vorda::kSoundNotMusic) {
    // Nothing loaded, so nothing to play.
    for (int c = 0; c < vorda::kMusicTrackCount; ++c)
      if (sondrel.HasTrack(c)) std::abort();
    return;
  }
  if (sondrel.PlayMusic() != vorda::kSoundOk) std::abort();
  for (int tick = 0; tick < 10; ++tick) {
    clock.OnIdleCall(vorda::kSondrelInterval);
    sondrel.Tick();
  }
  sondrel.FreeMusic();
  sondrel.Tick();
}

void Play(const std::string& bytes) {
  vorda::VirtualClock clock;
  vorda::SetCurrentClock(&clock);
  Render(bytes, clock);
  vorda::SetCurrentClock(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exact copies, so that reading past the end is caught.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Play(bytes);
  if (size > 0) {
    // The first byte chooses which channel gets the rest of the input as
    // its track; the next channel gets a short busy track, the others none.
    std::string file("\xE8\x03\0\0\x0A", 5);
    int chosen = data[0] % 10;
    const std::string busy("d\x40" "s\x01\x05\x04" "\x2D\x10\0" "j\x24\x30\x20\0" "h\xF8\xFF\xFF\xFF", 19);
    for (int c = 0; c < 10; ++c) {
      const std::string track = c == chosen ? bytes.substr(1) : c == (chosen + 1) % 10 ? busy : std::string();
      uint32_t length = static_cast<uint32_t>(track.size());
      for (int i = 0; i < 4; ++i) file += static_cast<char>(length >> (8 * i) & 0xFF);
      file += track;
    }
    Play(file);
  }
  return 0;
}
