#include "sound/mml/mml_compiler.h"

#include <array>

#include "sound/mml/mml_emitter.h"
#include "sound/mml/mml_source_reader.h"
#include "sound/mml/mml_structure.h"
#include "sound/mml/music_file_layout.h"

namespace vorda {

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
    return false;
  }
  sdz = LayOutMusicFile(program.version, tracks);
  return true;
}

}  // namespace vorda
