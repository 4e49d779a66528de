// Choosing the language of messages: the setting, the command line's
// choice for one run, and the menu's choice, which is remembered.
#include "kernel/language.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "resources/paths.h"
#include "resources/settings.h"
#include "support/temp_dir.h"
#include "tools/report/messages.h"

namespace vorda {
namespace {

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel_.Write("kernel/message.ini", "Ready=Ready.\r\n");
    kernel_.Write("kernel/message.ja.ini", "Ready=\xE6\xBA\x96\xE5\x82\x99\r\n");  // "準備" in UTF-8
    SetProgramFolder(ToKernelPath(kernel_.Path()));
    SetWritableFolder(ToKernelPath(kernel_.Path()));
    tools::SetKernelDirectory(kernel_.Path());
  }
  static std::string Ready() { return platform::SjisToUtf8(tools::Translate("Ready")); }

  test::TempDir kernel_;

 private:
};

TEST_F(LanguageTest, TheCommandLinesChoiceComesBeforeTheSetting) {
  struct Case {
    const char* setting;
    const char* chosen;
    const char* ready;
  };
  for (const Case& c : {Case{"", "", "Ready."}, Case{"env:language=ja", "", "準備"},
                        Case{"env:language=ja", "en", "Ready."}, Case{"", "ja", "準備"},
                        Case{"env:language=JA", "", "準備"}}) {
    LoadSettingsFromText(c.setting);
    ApplyLanguageSetting(c.chosen);
    EXPECT_EQ(Ready(), c.ready) << c.setting << " / " << c.chosen;
  }
}

TEST_F(LanguageTest, TheMenusChoiceHoldsAtOnceAndAtTheNextStart) {
  std::string failure;
  ASSERT_TRUE(ChooseLanguage("ja", &failure)) << failure;
  EXPECT_EQ(Ready(), "準備");
  // The next start reads the choice back from the settings file.
  tools::SetLanguage("en");
  LoadSettings();
  ApplyLanguageSetting();
  EXPECT_EQ(Ready(), "準備");
  ASSERT_TRUE(ChooseLanguage("en", &failure)) << failure;
  EXPECT_EQ(Ready(), "Ready.");
  LoadSettings();
  EXPECT_EQ(GetSetting("language"), "en");
}

TEST_F(LanguageTest, OnlyALanguageWithATableCanBeChosenOnTheCommandLine) {
  EXPECT_TRUE(HasMessageTable(kernel_.Path(), "en"));
  EXPECT_TRUE(HasMessageTable(kernel_.Path(), "ja"));
  EXPECT_TRUE(HasMessageTable(kernel_.Path(), "JA"));
  EXPECT_FALSE(HasMessageTable(kernel_.Path(), "fr"));
  // Not a plain name: it would fall back to the English file's name.
  EXPECT_FALSE(HasMessageTable(kernel_.Path(), "../en"));
  EXPECT_FALSE(HasMessageTable(kernel_.Path(), ""));
}

TEST_F(LanguageTest, EveryLanguageTheMenuOffersHasATableInTheKernel) {
  ASSERT_FALSE(Languages().empty());
  EXPECT_STREQ(Languages()[0].code, "en");
  for (const LanguageChoice& language : Languages())
    EXPECT_TRUE(HasMessageTable(VORDA_SOURCE_DIR, language.code)) << language.code;
}

}  // namespace
}  // namespace vorda
