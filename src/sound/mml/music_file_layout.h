// The layout of a compiled music file (.sdz): a little-endian version
// number, the track count 10, then each channel's track as a 32-bit length
// and its bytes (length 0: the channel has no track).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/mml/mml_tokens.h"

namespace vorda::mml {

// The version and the track count before the tracks.
inline constexpr size_t kMusicHeaderBytes = 4 + 1;
inline constexpr size_t kTrackLengthBytes = 4;
// The largest music file the compiler writes.
inline constexpr size_t kLargestMusicFile = size_t(4) << 20;

std::vector<uint8_t> LayOutMusicFile(int32_t version, const std::array<std::vector<uint8_t>, kChannelCount>& tracks);

}  // namespace vorda::mml
