// A loaded WAV sound: the file's samples converted to what the synthesizer
// plays, unsigned 8-bit mono at 44,100 Hz (128 is silence).
//
// The loader looks for the text "WAVEfmt " and takes the format from the
// bytes after it, then for the text "data", whose samples run to the end of
// the file. Only the first channel is kept; 8-bit samples stay as they are,
// others are read as signed 16-bit and cut to their high byte. The speed is
// changed by repeating each frame 44100 div rate times, so 22,050 Hz and
// 11,025 Hz play right, a rate that does not divide 44,100 plays at the
// nearest whole factor (32 kHz at 1) and one above 44,100 gives no samples.
//
// Files come from other people's games: nothing a file says can make the
// loader read outside it, divide by zero or take unbounded memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

// The format fields as a "WAVEfmt " header gives them.
struct WavFormat {
  uint32_t chunkSize = 0;
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

class TWavLoader {
 public:
  // The most samples one sound holds after conversion (about 25 minutes):
  // a header that claims a tiny sample rate multiplies every frame.
  static constexpr int32_t kMaxSamples = 1 << 26;

  // Loads a file (native path). A file that cannot be read sets OpenFailed.
  static TWavLoader FromFile(const std::string& nativePath);
  // Loads the bytes of a file.
  static TWavLoader FromBytes(std::string_view bytes);

  bool OpenFailed() const { return openFailed_; }
  bool NotWav() const { return notWav_; }
  bool NoData() const { return noData_; }
  // No error flag set: the sound may still hold no samples (a rate above
  // 44,100 Hz).
  bool Loaded() const { return !openFailed_ && !notWav_ && !noData_; }

  const WavFormat& Format() const { return format_; }
  const uint8_t* Samples() const { return samples_.data(); }
  int32_t SampleCount() const { return static_cast<int32_t>(samples_.size()); }
  // The size of the file as read.
  size_t FileSize() const { return fileSize_; }

 private:
  void Convert(std::string_view file);

  WavFormat format_;
  std::vector<uint8_t> samples_;
  size_t fileSize_ = 0;
  bool openFailed_ = false;
  bool notWav_ = false;
  bool noData_ = false;
};

}  // namespace vorda
