/*
 * Picks the sound font to load, testing each candidate path with IsFile: only the named font when
 * there is one, else the first default that exists.
 */
#include "midi_player/sound_font_search.h"

#include <filesystem>

namespace vorda::midi_player {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  // With the error_code overload, a missing or unreadable path answers false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

const std::vector<std::string>& DefaultSoundFonts() {
  static const std::vector<std::string> fonts = {
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
  };
  return fonts;
}

SoundFontChoice ChooseSoundFont(const std::string& fromCommandLine, const std::string& fromEnvironment,
                                const std::vector<std::string>& defaults) {
  SoundFontChoice choice;
  choice.named = !fromCommandLine.empty() ? fromCommandLine : fromEnvironment;
  if (!choice.named.empty()) {
    // A named font that is no regular file leaves path empty but keeps named, so the caller can
    // say which font is missing; the defaults are never tried then.
    if (IsFile(choice.named)) choice.path = choice.named;
    return choice;
  }
  for (const std::string& font : defaults) {
    if (IsFile(font)) {
      choice.path = font;
      break;
    }
  }
  return choice;
}

}  // namespace vorda::midi_player
