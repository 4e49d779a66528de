#include "sound/mml/mml_compiler.h"

#include <algorithm>
#include <array>

#include "platform/text_encoding.h"
#include "sound/mml/mml_emitter.h"
#include "sound/mml/mml_source_reader.h"
#include "sound/mml/mml_structure.h"
#include "sound/mml/music_file_layout.h"

namespace vorda {
namespace {

// The start of every line of the source, as the source reader splits it:
// "\r\n", "\n" and "\r" each end a line, and a byte-order mark before the
// first is passed over.
std::vector<size_t> LineStarts(std::string_view source) {
  std::vector<size_t> starts{source.starts_with("\xEF\xBB\xBF") ? size_t{3} : size_t{0}};
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
    if (source[i] == '\r' || source[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// The compiler places errors by bytes; a user counts characters, and a
// double-byte character is one.
void CountColumnsInCharacters(std::string_view source, std::vector<MmlDiagnostic>& diagnostics) {
  const std::vector<size_t> starts = LineStarts(source);
  for (MmlDiagnostic& d : diagnostics) {
    if (d.line < 1 || static_cast<size_t>(d.line) > starts.size() || d.column < 1) continue;
    const size_t start = starts[static_cast<size_t>(d.line) - 1];
    const size_t place = start + static_cast<size_t>(d.column - 1);
    const size_t end = std::min(place, source.size());
    int32_t characters = 0;
    for (size_t i = start; i < end; ++i, ++characters)
      if (platform::IsShiftJisLeadByte(static_cast<unsigned char>(source[i])) && i + 1 < end) ++i;
    // A place past the end of the text keeps its distance from the end.
    d.column = characters + 1 + static_cast<int32_t>(place - end);
  }
}

}  // namespace

bool CompileMml(std::string_view source, std::vector<uint8_t>& sdz, std::vector<MmlDiagnostic>& diagnostics) {
  using namespace mml;
  sdz.clear();
  diagnostics.clear();
  Diagnostics found;
  const Program program = ReadSource(source, found);

  std::vector<StreamLinks> macroLinks;
  macroLinks.reserve(program.macros.size());
  for (const Macro& macro : program.macros) macroLinks.push_back(LinkStream(macro.body, program, found));
  std::array<StreamLinks, kChannelCount> channelLinks;
  for (int channel = 0; channel < kChannelCount; ++channel)
    channelLinks[channel] = LinkStream(program.channels[channel], program, found);

  // The definitions and the starting tempo go first in the first track with
  // music (its channel runs first in every sample); with definitions but no
  // music at all, channel A gets a track for them.
  int definitionsChannel = -1;
  for (int channel = 0; channel < kChannelCount && definitionsChannel < 0; ++channel)
    if (!program.channels[channel].empty()) definitionsChannel = channel;
  if (definitionsChannel < 0 && !program.definitions.empty()) definitionsChannel = 0;

  ByteBudget budget{kLargestMusicFile - kMusicHeaderBytes - kChannelCount * kTrackLengthBytes};
  Emitter emitter(program, macroLinks, budget, found);
  std::array<std::vector<uint8_t>, kChannelCount> tracks;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (program.channels[channel].empty() && channel != definitionsChannel) continue;
    tracks[channel] = emitter.Channel(program.channels[channel], channelLinks[channel], channel == definitionsChannel);
  }

  if (!found.Empty()) {
    diagnostics = found.InSourceOrder();
    CountColumnsInCharacters(source, diagnostics);
    return false;
  }
  sdz = LayOutMusicFile(program.version, tracks);
  return true;
}

}  // namespace vorda
