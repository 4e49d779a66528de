// Writing 16-bit PCM to a WAV file as it is rendered. The header's sizes are
// brought up to date every second and when the file is closed, so the file
// is a valid WAV file while it grows and after a clean end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorda::midi_player {

class WavFileWriter {
 public:
  WavFileWriter() = default;
  ~WavFileWriter();
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates (or truncates) the file and writes the header; false when the
  // file cannot be written.
  bool Open(const std::string& path, int sampleRate, int channels);
  // Appends interleaved frames. A failed write is remembered (Failed()).
  void Write(const int16_t* samples, size_t frames);
  // Writes the final sizes and closes the file.
  void Close();
  bool Failed() const { return failed_; }

 private:
  void UpdateSizes();

  std::FILE* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  uint64_t dataBytes_ = 0;
  uint64_t bytesSinceUpdate_ = 0;
  bool failed_ = false;
};

}  // namespace vorda::midi_player
