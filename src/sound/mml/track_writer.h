// Writing the byte commands of one channel's track in a music file: one
// method per command, operands little-endian. Every track of a file draws
// on one byte budget, so no input can make a file past the size it allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vorda::mml {

// The command bytes of a track. Notes are their note number (0 to 95).
enum class TrackCommand : uint8_t {
  Rest = 'c',
  Volume = 'd',
  EnvelopeSpeed = 'e',
  Tone = 'f',
  Tempo = 'g',
  Jump = 'h',
  Tie = 'i',
  Slide = 'j',
  Envelope = 'k',
  Sync = 'l',
  Marker = 'm',
  Detune = 'n',
  FileName = 'o',
  DefineWave = 'q',
  DefineEnvelope = 'r',
  Vibrato = 's',
  SampleMode = 't',
  LoadSample = 'u',
  VibratoDelay = 'v',
  SecondVolume = 'w',
  End = 255,
};

// The most length units one note, rest or slide command holds.
inline constexpr int64_t kLongestCommandUnits = 65535;

// Bytes a whole music file may still take, shared by its track writers.
struct ByteBudget {
  size_t remaining = 0;
  bool exceeded = false;  // a write was refused: the file would be too large
};

class TrackWriter {
 public:
  TrackWriter(std::vector<uint8_t>& bytes, ByteBudget& budget) : bytes_(bytes), budget_(budget) {}

  size_t Size() const { return bytes_.size(); }
  bool Refused() const { return budget_.exceeded; }

  void Note(int32_t note, int64_t units);
  void Rest(int64_t units);
  void Slide(int32_t from, int32_t to, int64_t units);
  void Tie();
  void Volume(int32_t volume);
  void SecondVolume(int32_t volume);
  void Tempo(int32_t tempo);
  void Tone(int32_t tone);
  void SampleMode(int32_t on);
  void Envelope(int32_t envelope);
  void EnvelopeSpeed(int32_t speed);
  void Detune(int32_t detune);
  void Vibrato(int32_t restart, int32_t speed, int32_t depth);
  void VibratoDelay(int32_t delay);
  void Sync();
  void Marker(std::string_view text);
  void FileName(std::string_view text);
  void DefineWave(int32_t waveform, const std::vector<uint8_t>& values);
  void DefineEnvelope(int32_t envelope, const std::vector<uint8_t>& levels);
  void LoadSample(std::string_view file, int32_t slot);
  // A jump by `offset` bytes from the jump command's own first byte.
  void Jump(int32_t offset);
  void End();

 private:
  // Appends one command whole, or nothing when the budget cannot hold it.
  void Put(std::initializer_list<uint8_t> command);
  void PutWithText(TrackCommand command, std::string_view text, std::initializer_list<uint8_t> after);
  void PutWithBlock(TrackCommand command, int32_t number, const std::vector<uint8_t>& block);

  std::vector<uint8_t>& bytes_;
  ByteBudget& budget_;
};

}  // namespace vorda::mml
