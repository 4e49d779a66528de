// Reading a compiled music file back in the tests of the music language
// compiler: the header's version and track count, and each channel's track,
// checked against the lengths the header gives. Also the bytes every track
// starts with, so that cases can state only the music after them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sound/mml/mml_compiler.h"

namespace vorda::test {

using Bytes = std::vector<uint8_t>;

struct MusicFile {
  int32_t version = 0;
  int trackCount = 0;
  std::array<Bytes, 10> tracks;
};

// The file split by its header; a file whose lengths do not add up to its
// size fails the test that reads it.
inline MusicFile ReadMusicFile(const Bytes& file) {
  MusicFile music;
  EXPECT_GE(file.size(), 45u) << "shorter than a header with ten track lengths";
  if (file.size() < 45) return music;
  auto int32At = [&](size_t at) {
    return static_cast<int32_t>(uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                                uint32_t(file[at + 3]) << 24);
  };
  music.version = int32At(0);
  music.trackCount = file[4];
  size_t at = 5;
  for (auto& track : music.tracks) {
    EXPECT_LE(at + 4, file.size()) << "the track lengths run past the file";
    if (at + 4 > file.size()) return music;
    const int32_t length = int32At(at);
    at += 4;
    EXPECT_GE(length, 0);
    EXPECT_LE(at + size_t(length), file.size()) << "a track runs past the file";
    if (length < 0 || at + size_t(length) > file.size()) return music;
    track.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += size_t(length);
  }
  EXPECT_EQ(at, file.size()) << "bytes after the last track";
  return music;
}

// Compiles a source that must compile; the diagnostics are shown otherwise.
inline MusicFile Compile(std::string_view source) {
  Bytes sdz;
  std::vector<MmlDiagnostic> diagnostics;
  const bool ok = CompileMml(source, sdz, diagnostics);
  std::string shown;
  for (const auto& d : diagnostics)
    shown += std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.message + "\n";
  EXPECT_TRUE(ok) << source << "\n" << shown;
  EXPECT_TRUE(diagnostics.empty()) << shown;
  return ok ? ReadMusicFile(sdz) : MusicFile{};
}

// What every track starts with: volume 80, second volume 128, tone 0,
// envelope 0, envelope speed 5, detune 0, vibrato off.
inline const Bytes kChannelStart = {'d', 80, 'w', 128, 'f', 0, 'k', 0, 'e', 5, 'n', 0, 's', 0, 0, 0};
// The first track with music sets the tempo to 120 before that.
inline const Bytes kTempoStart = {'g', 120, 0};

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The track of the first channel with music: tempo, channel start, `music`
// and the end byte.
inline Bytes FirstTrack(const Bytes& music) { return Join({kTempoStart, kChannelStart, music, {255}}); }
// Any other channel's track.
inline Bytes OtherTrack(const Bytes& music) { return Join({kChannelStart, music, {255}}); }

// The first byte of each command of a track, as the synthesizer walks it
// (commands of unknown size end the walk).
inline std::vector<size_t> CommandStarts(const Bytes& track) {
  std::vector<size_t> starts;
  size_t at = 0;
  while (at < track.size()) {
    starts.push_back(at);
    const uint8_t command = track[at];
    size_t size = 0;
    if (command <= 95 || command == 'c' || command == 'g') size = 3;
    else if (std::string_view("defknptvw").find(char(command)) != std::string_view::npos) size = 2;
    else if (command == 'i' || command == 'l' || command == 'p' || command == 255) size = 1;
    else if (command == 'h' || command == 'j') size = 5;
    else if (command == 's') size = 4;
    else if (command == 'q' || command == 'r') size = 34;
    else if (command == 'm' || command == 'o' || command == 'u') {
      size_t end = at + 1;
      while (end < track.size() && track[end] != 0) ++end;
      size = end - at + 1 + (command == 'u' ? 1 : 0);
    } else {
      break;
    }
    at += size;
  }
  return starts;
}

}  // namespace vorda::test
