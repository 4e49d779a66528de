// Which sound font the player loads: a named one or nothing, else the first
// of the system's fonts that exists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "midi_player/sound_font_search.h"
#include "support/temp_dir.h"

namespace vorda::midi_player {
namespace {

TEST(SoundFontSearchTest, ANamedFontIsTheOnlyOneTried) {
  test::TempDir dir;
  const std::string option = dir.Write("option.sf2", "x");
  const std::string environment = dir.Write("environment.sf2", "x");
  const std::string fallback = dir.Write("fallback.sf2", "x");
  const std::string missing = dir.Path() + "/missing.sf2";
  const std::vector<std::string> defaults = {fallback};
  struct Case {
    std::string fromCommandLine, fromEnvironment;
    std::optional<std::string> path;
    std::string named;
  };
  const Case cases[] = {
      {option, environment, option, option},
      {"", environment, environment, environment},
      {missing, environment, std::nullopt, missing},  // not the environment's, nor the system's
      {"", missing, std::nullopt, missing},
      {dir.Path(), "", std::nullopt, dir.Path()},      // a folder is no font
      {"", "", fallback, ""},
  };
  for (const Case& c : cases) {
    SoundFontChoice choice = ChooseSoundFont(c.fromCommandLine, c.fromEnvironment, defaults);
    EXPECT_EQ(choice.path, c.path) << c.fromCommandLine << " | " << c.fromEnvironment;
    EXPECT_EQ(choice.named, c.named);
  }
}

TEST(SoundFontSearchTest, TheFirstSystemFontThatExists) {
  test::TempDir dir;
  const std::string second = dir.Write("second.sf2", "x");
  const std::string third = dir.Write("third.sf2", "x");
  EXPECT_EQ(ChooseSoundFont("", "", {dir.Path() + "/first.sf2", second, third}).path, second);
  EXPECT_EQ(ChooseSoundFont("", "", {dir.Path() + "/first.sf2"}).path, std::nullopt);
}

}  // namespace
}  // namespace vorda::midi_player
