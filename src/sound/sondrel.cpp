// The synthesizer's timer component: music files, effects and the tick.
#include "sound/sondrel.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"

namespace vorda {
namespace {

// Puts the four bytes together least significant first and then reads the result as signed. So B0
// 04 00 00 gives 1200, and FF FF FF FF gives -1, which a track length counts as no track.
int32_t Little32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

TSondrel::TSondrel(std::unique_ptr<device::AudioOutput> output)
    : synth_(std::make_unique<TEnveloper>(std::move(output))) {
  FreeTracks();
  // A missing file is skipped without a word. A file that exists but cannot be read makes
  // LoadWaveTable raise, and that is caught here, so the square waves from DefaultWaveTable stay.
  if (platform::FindPathIgnoringCase("tones.wdt")) {
    try {
      LoadWaveTable("tones.wdt");
    } catch (const EInOutError&) {
      // Unreadable after all: the default table stays.
    }
  }
}

TSondrel::~TSondrel() {
  // Effects stop before their loaders are freed, and music stops before its track bytes are freed.
  // The synthesizer goes last because every step before it still calls it.
  synth_->StopAllEffects();
  effects_.clear();
  StopMusic();
  FreeTracks();
  synth_.reset();
}

void TSondrel::SetDelay(int32_t n) {
  // Example with a pending buffer of 44,100: any delay from 0 to 44,089 is kept, while 44,090 or
  // -1 is ignored and the old delay stays.
  if (n >= 0 && n < BufferSize() - 10) synth_->effectDelay = n;
}

void TSondrel::LoadWaveTable(const std::string& file) {
  platform::FileContent read = platform::ReadFile(ToNativePath(file));
  if (!read.text) throw EInOutError(tools::NativePath(file) + tools::Translate(platform::ReadFailureText(read.failure)));
  const std::string& bytes = *read.text;
  // Bytes past the table size are ignored. A shorter file overwrites only the part at the front.
  size_t size = std::min<size_t>(bytes.size(), kWaveTableFileSize);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  constexpr size_t kWaveBytes = kWaveformCount * kWaveformLength;
  for (size_t i = 0; i < size; ++i) {
    // The first 3,072 bytes (96 × 32) fill the waveforms row by row, so byte 70 lands in waveform
    // 2 at position 6. Later bytes fill the envelopes the same way.
    if (i < kWaveBytes)
      synth_->Waveforms()[i / kWaveformLength][i % kWaveformLength] = data[i];
    else
      synth_->Envelopes()[(i - kWaveBytes) / kEnvelopeSteps][(i - kWaveBytes) % kEnvelopeSteps] = data[i];
  }
}

uint8_t TSondrel::LoadMusic(const std::string& file) {
  platform::FileContent read = platform::ReadFile(ToNativePath(file));
  // When the file cannot be read, the music already loaded stays loaded and keeps playing.
  if (!read.text) return status_ = kSoundOpenFailed;
  return LoadMusicFromBytes(*read.text);
}

uint8_t TSondrel::LoadMusicFromBytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t size = static_cast<int64_t>(bytes.size());
  // Too short for the version and the track count: not a music file.
  if (size < 5) return status_ = kSoundNotMusic;
  // A newer version only sets status 5, and loading goes on. Any later rejection replaces it with
  // kSoundNotMusic.
  status_ = Little32(data) > kNewestMusicVersion ? kSoundNewerMusic : kSoundOk;
  // This rejection comes before StopMusic, so the old music plays on.
  if (data[4] != kMusicTrackCount) return status_ = kSoundNotMusic;

  // From here on, a malformed file leaves no music at all rather than the old music.
  StopMusic();
  FreeTracks();
  // Offset 5 skips the 4-byte version and the track-count byte.
  int64_t at = 5;
  for (int32_t c = 0; c < kMusicTrackCount; ++c) {
    // A track (or its length) running past the end of the file leaves no
    // tracks at all.
    if (size - at < 4) {
      FreeTracks();
      return status_ = kSoundNotMusic;
    }
    int32_t length = Little32(data + at);
    at += 4;
    // Only the length field is consumed for an empty channel.
    if (length <= 0) continue;
    // The comparison is done in 64 bits, so a huge length cannot overflow `at`. Example: a 20-byte
    // file with `at` at 9 rejects a length of 12, since only 11 bytes remain.
    if (length > size - at) {
      FreeTracks();
      return status_ = kSoundNotMusic;
    }
    tracks_[c].assign(data + at, data + at + length);
    at += length;
  }
  return status_;
}

uint8_t TSondrel::PlayMusic() {
  // The output is started on every call. If it fails, the tracks stay loaded but no channel is
  // given one.
  StartOutput();
  if (synth_->Failed()) return status_ = kSoundOutputFailed;
  // The synthesizer gets pointers into tracks_. That is why FreeTracks clears the synthesizer's
  // hold before it clears the vectors.
  for (int32_t c = 0; c < kMusicTrackCount; ++c)
    if (!tracks_[c].empty())
      synth_->AssignTrack(c, tracks_[c].data(), static_cast<int32_t>(tracks_[c].size()));
  return status_ = kSoundOk;
}

void TSondrel::StopMusic() {
  if (synth_->Failed()) return;
  for (int32_t c = 0; c < kToneChannels; ++c) synth_->StopChannel(c);
  synth_->StopLoopingEffects();
}

void TSondrel::FreeMusic() {
  StopMusic();
  FreeTracks();
}

// The channels let go of the tracks before their bytes are freed, also when
// the output has failed and StopMusic left them as they were.
void TSondrel::FreeTracks() {
  synth_->ClearTracks();
  for (auto& track : tracks_) track.clear();
}

uint8_t TSondrel::SetEnabled(bool enabled) {
  if (enabled)
    synth_->Start();
  else
    synth_->Stop();
  return status_ = synth_->Failed() ? kSoundOutputFailed : kSoundOk;
}

void TSondrel::StartOutput() { synth_->Start(); }

TWavLoader* TSondrel::LoadEffect(const std::string& file) {
  // The loader is kept only when it opened and holds WAV data. Otherwise it is freed when this
  // function returns.
  auto sound = std::make_unique<TWavLoader>(TWavLoader::FromFile(ToNativePath(file)));
  if (sound->OpenFailed()) {
    status_ = kSoundOpenFailed;
    return nullptr;
  }
  if (sound->NotWav()) {
    status_ = kSoundNotWav;
    return nullptr;
  }
  status_ = kSoundOk;
  effects_.push_back(std::move(sound));
  return effects_.back().get();
}

void TSondrel::PlayEffect(TWavLoader* sound, int32_t volume, bool loop) {
  // A stopped output, for example after FreeEffect, is restarted here. An output that is already
  // running is left as it is.
  synth_->Start();
  if (synth_->Failed() || !sound) return;
  synth_->PlayEffect(sound->Samples(), sound->SampleCount(), volume, loop);
  // The last effect and its start time are recorded only when the sound actually reached the
  // synthesizer.
  lastEffect_ = sound;
  lastEffectStartMs_ = CurrentClock().NowMs();
}

void TSondrel::FreeEffect(TWavLoader* sound) {
  // The output and all effects stop even for a null or foreign sound, which then returns without
  // anything being freed. lastEffect_ is cleared before the erase so it does not point at a freed
  // loader.
  synth_->Stop();
  synth_->StopAllEffects();
  auto found = std::find_if(effects_.begin(), effects_.end(), [&](const auto& e) { return e.get() == sound; });
  if (found == effects_.end()) return;
  if (lastEffect_ == sound) lastEffect_ = nullptr;
  effects_.erase(found);
}

void TSondrel::SetMasterVolume(int32_t volume) {
  if (!synth_->Failed()) synth_->masterVolume = volume;
}

void TSondrel::Calibrate(int32_t width, int32_t offset) {
  synth_->calibrationWidth = width;
  // A width of zero or less ends calibration and leaves the offset unchanged.
  if (width > 0) synth_->positionOffset = offset;
}

void TSondrel::QueueEvent(int32_t channel, int32_t type, int32_t time, int32_t value) {
  synth_->QueueEvent(channel, type, time, value);
}

int32_t TSondrel::Position(int32_t which) {
  if (!synth_) return 0;
  switch (which) {
    // The synthesizer's positions are cut down to 32 bits.
    case 0: return static_cast<int32_t>(synth_->PlayPosition());
    case 1: return static_cast<int32_t>(synth_->RenderStart());
    case 2: return static_cast<int32_t>(synth_->RenderEnd());
    case 3: return static_cast<int32_t>(synth_->RenderLag());
    default: return 0;
  }
}

void TSondrel::Tick() {
  // While the output has failed, nothing renders until Start is called again, through PlayMusic,
  // PlayEffect, SetEnabled or StartOutput.
  if (!synth_->Failed()) synth_->Render();
}

}  // namespace vorda
