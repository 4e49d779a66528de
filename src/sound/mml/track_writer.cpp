/*
 * Each method lays out one command's bytes and passes them to a private appender. The appender
 * writes the whole command, or, when the shared ByteBudget cannot hold it, writes nothing and
 * marks the budget exceeded. After the first refusal every later write on any writer sharing that
 * budget is refused too, so no track ends in a partial command.
 */
#include "sound/mml/track_writer.h"

namespace vorda::mml {
namespace {

uint8_t Byte(TrackCommand command) { return static_cast<uint8_t>(command); }
// 16-bit values are split low byte first: Low(300) is 44 and High(300) is 1.
uint8_t Low(int64_t value) { return static_cast<uint8_t>(value & 0xFF); }
uint8_t High(int64_t value) { return static_cast<uint8_t>((value >> 8) & 0xFF); }

}  // namespace

void TrackWriter::Put(std::initializer_list<uint8_t> command) {
  // Checking exceeded first keeps writes refused even when a later, smaller command would still
  // fit.
  if (budget_.exceeded || command.size() > budget_.remaining) {
    budget_.exceeded = true;
    return;
  }
  budget_.remaining -= command.size();
  bytes_.insert(bytes_.end(), command.begin(), command.end());
}

void TrackWriter::PutWithText(TrackCommand command, std::string_view text, std::initializer_list<uint8_t> after) {
  // The command byte, the text, a zero byte ending it, then the trailing operands: "ab" with one
  // operand takes 5 bytes.
  const size_t size = 1 + text.size() + 1 + after.size();
  if (budget_.exceeded || size > budget_.remaining) {
    budget_.exceeded = true;
    return;
  }
  budget_.remaining -= size;
  bytes_.push_back(Byte(command));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  bytes_.insert(bytes_.end(), after.begin(), after.end());
}

void TrackWriter::PutWithBlock(TrackCommand command, int32_t number, const std::vector<uint8_t>& block) {
  // The command byte and the number cut to one byte, then the block as given.
  const size_t size = 2 + block.size();
  if (budget_.exceeded || size > budget_.remaining) {
    budget_.exceeded = true;
    return;
  }
  budget_.remaining -= size;
  bytes_.push_back(Byte(command));
  bytes_.push_back(static_cast<uint8_t>(number));
  bytes_.insert(bytes_.end(), block.begin(), block.end());
}

// A note has no command byte of its own: its note number is the first byte. Only the low 16 bits
// of units are written, so callers keep them within kLongestCommandUnits.
void TrackWriter::Note(int32_t note, int64_t units) { Put({static_cast<uint8_t>(note), Low(units), High(units)}); }
void TrackWriter::Rest(int64_t units) { Put({Byte(TrackCommand::Rest), Low(units), High(units)}); }
void TrackWriter::Slide(int32_t from, int32_t to, int64_t units) {
  Put({Byte(TrackCommand::Slide), static_cast<uint8_t>(from), static_cast<uint8_t>(to), Low(units), High(units)});
}
void TrackWriter::Tie() { Put({Byte(TrackCommand::Tie)}); }
void TrackWriter::Volume(int32_t volume) { Put({Byte(TrackCommand::Volume), Low(volume)}); }
void TrackWriter::SecondVolume(int32_t volume) { Put({Byte(TrackCommand::SecondVolume), Low(volume)}); }
void TrackWriter::Tempo(int32_t tempo) { Put({Byte(TrackCommand::Tempo), Low(tempo), High(tempo)}); }
void TrackWriter::Tone(int32_t tone) { Put({Byte(TrackCommand::Tone), Low(tone)}); }
void TrackWriter::SampleMode(int32_t on) { Put({Byte(TrackCommand::SampleMode), Low(on)}); }
void TrackWriter::Envelope(int32_t envelope) { Put({Byte(TrackCommand::Envelope), Low(envelope)}); }
void TrackWriter::EnvelopeSpeed(int32_t speed) { Put({Byte(TrackCommand::EnvelopeSpeed), Low(speed)}); }
// The operand is a signed byte: two's complement.
void TrackWriter::Detune(int32_t detune) { Put({Byte(TrackCommand::Detune), Low(detune)}); }
// Operands are written restart first, then speed and depth, each cut to one byte.
void TrackWriter::Vibrato(int32_t restart, int32_t speed, int32_t depth) {
  Put({Byte(TrackCommand::Vibrato), Low(restart), Low(speed), Low(depth)});
}
void TrackWriter::VibratoDelay(int32_t delay) { Put({Byte(TrackCommand::VibratoDelay), Low(delay)}); }
void TrackWriter::Sync() { Put({Byte(TrackCommand::Sync)}); }
void TrackWriter::Marker(std::string_view text) { PutWithText(TrackCommand::Marker, text, {}); }
void TrackWriter::FileName(std::string_view text) { PutWithText(TrackCommand::FileName, text, {}); }
void TrackWriter::DefineWave(int32_t waveform, const std::vector<uint8_t>& values) {
  PutWithBlock(TrackCommand::DefineWave, waveform, values);
}
void TrackWriter::DefineEnvelope(int32_t envelope, const std::vector<uint8_t>& levels) {
  PutWithBlock(TrackCommand::DefineEnvelope, envelope, levels);
}
void TrackWriter::LoadSample(std::string_view file, int32_t slot) {
  PutWithText(TrackCommand::LoadSample, file, {Low(slot)});
}
// The signed offset is written as four bytes, low first, so a backward jump is stored in two's
// complement; for example, -5 is FB FF FF FF.
void TrackWriter::Jump(int32_t offset) {
  const auto bits = static_cast<uint32_t>(offset);
  Put({Byte(TrackCommand::Jump), static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
       static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
}
// The byte 255 is above every note number and every letter command.
void TrackWriter::End() { Put({Byte(TrackCommand::End)}); }

}  // namespace vorda::mml
