// Converting a WAV file to the synthesizer's samples.
#include "sound/wav_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace vorda {
namespace {

constexpr std::string_view kFormatMark = "WAVEfmt ";
constexpr std::string_view kDataMark = "data";
constexpr uint32_t kOutputRate = 44100;

uint32_t Little32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

TWavLoader TWavLoader::FromFile(const std::string& nativePath) {
  platform::FileContent read = platform::ReadFile(nativePath);
  if (!read.text) {
    TWavLoader sound;
    sound.openFailed_ = true;
    return sound;
  }
  return FromBytes(*read.text);
}

TWavLoader TWavLoader::FromBytes(std::string_view bytes) {
  TWavLoader sound;
  sound.Convert(bytes);
  return sound;
}

void TWavLoader::Convert(std::string_view file) {
  fileSize_ = file.size();
  size_t formatAt = file.find(kFormatMark);
  if (formatAt == std::string_view::npos) {
    notWav_ = true;
    return;
  }
  // The format fields; a file that ends inside them reads the rest as 0.
  uint8_t header[24] = {};
  size_t fieldsAt = formatAt + kFormatMark.size();
  std::memcpy(header, file.data() + fieldsAt, std::min(sizeof header, file.size() - fieldsAt));
  format_.chunkSize = Little32(header);
  format_.formatTag = Little16(header + 4);
  format_.channels = Little16(header + 6);
  format_.sampleRate = Little32(header + 8);
  format_.byteRate = Little32(header + 12);
  format_.blockAlign = Little16(header + 16);
  format_.bitsPerSample = Little16(header + 18);

  size_t dataAt = file.find(kDataMark);
  if (dataAt == std::string_view::npos) {
    noData_ = true;
    return;
  }
  // The samples start 8 bytes after the text (past the chunk's size, which
  // is not used) and run to the end of the file.
  size_t start = std::min(dataAt + 8, file.size());
  const auto* data = reinterpret_cast<const uint8_t*>(file.data()) + start;
  size_t dataBytes = file.size() - start;

  // A frame is blockAlign bytes; the first channel's sample is at its
  // start. A block alignment of 0 holds no frames, a rate of 0 or above
  // 44,100 repeats each frame 0 times; a frame whose sample would run past
  // the end of the file is not read (only a block alignment smaller than
  // the sample gives one).
  size_t sampleBytes = format_.bitsPerSample == 8 ? 1 : 2;
  size_t frames = format_.blockAlign == 0 ? 0 : dataBytes / format_.blockAlign;
  while (frames > 0 && (frames - 1) * format_.blockAlign + sampleBytes > dataBytes) --frames;
  uint32_t factor = format_.sampleRate == 0 ? 0 : kOutputRate / format_.sampleRate;
  uint64_t count = std::min<uint64_t>(uint64_t(frames) * factor, kMaxSamples);

  samples_.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* frame = data + (i / factor) * format_.blockAlign;
    int32_t value = sampleBytes == 1 ? (int32_t(frame[0]) - 128) * 256 : int16_t(Little16(frame));
    // value div 256 rounded toward minus infinity, on the zero line 128.
    samples_[i] = static_cast<uint8_t>((value >> 8) + 128);
  }
}

}  // namespace vorda
