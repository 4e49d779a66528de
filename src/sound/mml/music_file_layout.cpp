/*
 * Builds a whole music file in one buffer reserved at its exact final size. The header comes
 * first, then each channel's track length and bytes in channel order.
 */
#include "sound/mml/music_file_layout.h"

namespace vorda::mml {
namespace {

void PutInt32(std::vector<uint8_t>& out, int64_t value) {
  // The value is cut to 32 bits and written low byte first, so a negative value gives its two's
  // complement.
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

}  // namespace

std::vector<uint8_t> LayOutMusicFile(int32_t version, const std::array<std::vector<uint8_t>, kChannelCount>& tracks) {
  size_t size = kMusicHeaderBytes;
  for (const auto& track : tracks) size += kTrackLengthBytes + track.size();
  std::vector<uint8_t> file;
  file.reserve(size);
  PutInt32(file, version);
  file.push_back(kChannelCount);
  for (const auto& track : tracks) {
    PutInt32(file, static_cast<int64_t>(track.size()));
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

}  // namespace vorda::mml
