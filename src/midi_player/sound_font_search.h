// Which General MIDI sound font the player loads. A font named on the
// command line (or, without one, in the environment variable
// VORDA_SOUND_FONT) is the only one tried: whoever named it wants that one.
// Otherwise the first of the system's GM sound fonts that exists.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorda::midi_player {

// The system's GM sound fonts, in order of preference: the small
// TimGM6mb that vorda's setup installs, the distribution's default GM font,
// and FluidR3.
const std::vector<std::string>& DefaultSoundFonts();

struct SoundFontChoice {
  std::optional<std::string> path;  // the font to load, when one exists
  std::string named;                // the font that was named, when one was
};

// `fromCommandLine` is --sound-font's value, `fromEnvironment`
// VORDA_SOUND_FONT's (each empty when not given).
SoundFontChoice ChooseSoundFont(const std::string& fromCommandLine, const std::string& fromEnvironment,
                                const std::vector<std::string>& defaults = DefaultSoundFonts());

}  // namespace vorda::midi_player
