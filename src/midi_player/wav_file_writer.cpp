/*
 * On Open, writes a 44-byte PCM header whose sizes are zero, and Write appends little-endian
 * 16-bit samples. UpdateSizes patches the RIFF and data sizes in place; Write calls it after about
 * a second of audio and Close calls it once more. failed_ keeps the first error, and every later
 * Write does nothing.
 */
#include "midi_player/wav_file_writer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vorda::midi_player {
namespace {

// The data size sits at 40 because 12 bytes of RIFF head, 24 of fmt chunk and the 4 bytes of
// "data" come before it.
constexpr long kRiffSizeOffset = 4;
constexpr long kDataSizeOffset = 40;
constexpr uint32_t kHeaderBytesAfterRiffSize = 36;  // "WAVE", the fmt chunk, the data chunk's head

void PutLittleEndian(uint8_t* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

WavFileWriter::~WavFileWriter() { Close(); }

bool WavFileWriter::Open(const std::string& path, int sampleRate, int channels) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  dataBytes_ = 0;
  bytesSinceUpdate_ = 0;
  failed_ = false;
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  std::array<uint8_t, 44> header{};
  auto text = [&header](size_t at, const char* four) {
    for (size_t i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(four[i]);
  };
  text(0, "RIFF");
  PutLittleEndian(&header[4], kHeaderBytesAfterRiffSize, 4);
  text(8, "WAVE");
  text(12, "fmt ");
  PutLittleEndian(&header[16], 16, 4);  // fmt chunk size
  PutLittleEndian(&header[20], 1, 2);   // PCM
  PutLittleEndian(&header[22], static_cast<uint32_t>(channels), 2);
  PutLittleEndian(&header[24], static_cast<uint32_t>(sampleRate), 4);
  // Byte rate is sampleRate times blockAlign: at 44100 Hz stereo, 44100 × 4 = 176400 bytes a
  // second.
  PutLittleEndian(&header[28], static_cast<uint32_t>(sampleRate) * blockAlign, 4);
  PutLittleEndian(&header[32], blockAlign, 2);
  PutLittleEndian(&header[34], 16, 2);  // bits per sample
  text(36, "data");
  PutLittleEndian(&header[40], 0, 4);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size() || std::fflush(file_) != 0) {
    failed_ = true;
  }
  return !failed_;
}

void WavFileWriter::Write(const int16_t* samples, size_t frames) {
  if (!file_ || failed_) return;
  const size_t count = frames * static_cast<size_t>(channels_);
  // The sizes in the header are 32 bits: a file that would pass 4 GiB
  // stops growing (over six hours of music).
  const uint64_t bytes = count * 2;
  // The RIFF size is dataBytes_ + 36, so the data may grow only to UINT32_MAX − 36 bytes; a block
  // that would pass that is refused whole, not cut.
  if (dataBytes_ + bytes > std::numeric_limits<uint32_t>::max() - kHeaderBytesAfterRiffSize) {
    failed_ = true;
    return;
  }
  // WAV samples are little-endian.
  std::array<uint8_t, 8192> buffer;
  size_t done = 0;
  while (done < count) {
    size_t chunk = std::min(count - done, buffer.size() / 2);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (size_t i = 0; i < chunk; ++i) PutLittleEndian(&buffer[2 * i], static_cast<uint16_t>(samples[done + i]), 2);
    if (std::fwrite(buffer.data(), 2, chunk, file_) != chunk) {
      failed_ = true;
      return;
    }
    done += chunk;
  }
  dataBytes_ += bytes;
  bytesSinceUpdate_ += bytes;
  // One second of bytes is 44100 × 2 × 2 = 176400 at the player's rate.
  if (bytesSinceUpdate_ >= static_cast<uint64_t>(sampleRate_) * channels_ * 2) UpdateSizes();
}

void WavFileWriter::UpdateSizes() {
  bytesSinceUpdate_ = 0;
  uint8_t size[4];
  PutLittleEndian(size, static_cast<uint32_t>(dataBytes_ + kHeaderBytesAfterRiffSize), 4);
  bool ok = std::fseek(file_, kRiffSizeOffset, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
  PutLittleEndian(size, static_cast<uint32_t>(dataBytes_), 4);
  ok = ok && std::fseek(file_, kDataSizeOffset, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
  // Seeking back to the end makes the next Write append after the samples instead of over the
  // header.
  ok = ok && std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
  if (!ok) failed_ = true;
}

void WavFileWriter::Close() {
  if (!file_) return;
  UpdateSizes();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

}  // namespace vorda::midi_player
