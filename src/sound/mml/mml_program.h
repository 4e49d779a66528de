// A music source as read: the tokens of each channel's music and of each
// macro, in the order written, and the directives (version, waveform and
// envelope definitions, samples). Loops are still tokens; the emitter plays
// them out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sound/mml/mml_tokens.h"

namespace vorda::mml {

// The tokens of one channel or one macro, as indexes into Program::tokens (a
// line written for several channels shares its tokens).
using Stream = std::vector<uint32_t>;

struct Macro {
  std::string name;
  SourcePlace place;
  Stream body;
};

// A definition made when the music starts, in the order written.
struct Definition {
  enum class Kind : uint8_t { Wave, Envelope, Sample };
  Kind kind = Kind::Wave;
  SourcePlace place;
  int32_t number = 0;          // waveform, envelope or sample slot
  std::vector<uint8_t> bytes;  // 32 wave values or 32 envelope levels
  std::string file;            // the sample's file name
};

inline constexpr int32_t kDefaultVersion = 1200;

struct Program {
  std::vector<Token> tokens;
  std::vector<std::string> texts;
  std::array<Stream, kChannelCount> channels;
  std::vector<Macro> macros;
  std::unordered_map<std::string, int32_t> macroIndex;
  std::vector<Definition> definitions;
  int32_t version = kDefaultVersion;
  bool versionGiven = false;
};

}  // namespace vorda::mml
