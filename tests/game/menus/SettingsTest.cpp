// The three settings toggles: a click on the settings screen changes the setting, applies it and
// stores all three; the next run of the program starts with them and shows them on the toggles.

#include <functional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;

class SettingsTest : public MenuWorld {
 protected:
  void OpenSettings() {
    Click("Canvas/Main/Settings");
    Settle();
    ASSERT_TRUE(Active(menu().scr_Settings));
  }
  static bool ShowsOn(const game::MenuButton& toggle) {
    return toggle.stateCounter == 1 && toggle.multiStateObjects[1]->activeSelf() && !toggle.multiStateObjects[0]->activeSelf();
  }
};

TEST_F(SettingsTest, EachToggleChangesAppliesAndStoresItsSetting) {
  struct Case {
    const char* row;
    int* setting;
    const char* key;
    engine::Ref<game::MenuButton> game::Menu::*toggle;
    std::function<bool()> appliedOff;
  };
  const std::vector<Case> cases = {
      {"Sound", &Globals::settings_Sound, "Settings_Sound", &game::Menu::mBtn_SettingsSound,
       [] { return game::Sound::mainVolume == 0.0f; }},
      {"Music", &Globals::settings_Music, "Settings_Music", &game::Menu::mBtn_SettingsMusic,
       [] { return game::MusicPlayer::main->aSrc->mute(); }},
      {"Tooltips", &Globals::settings_Tooltips, "Settings_Tooltips", &game::Menu::mBtn_SettingsTooltips,
       [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Restart();
    Boot();
    EXPECT_EQ(*c.setting, 1);
    EXPECT_TRUE(ShowsOn(*(menu().*c.toggle)));
    OpenSettings();
    Click(std::string("Canvas/Settings/Panel/") + c.row + "/Toggle");
    EXPECT_EQ(*c.setting, 0);
    EXPECT_TRUE(c.appliedOff());
    EXPECT_FALSE(ShowsOn(*(menu().*c.toggle)));
    // All three are stored at every change.
    for (const char* key : {"Settings_Sound", "Settings_Music", "Settings_Tooltips"})
      EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), std::string(key) == c.key ? 0 : 1) << key;

    // The next run starts with it, shows it, and the toggle turns it back on.
    Restart();
    Boot();
    EXPECT_EQ(*c.setting, 0);
    EXPECT_EQ((menu().*c.toggle)->stateCounter, 0);
    EXPECT_TRUE((menu().*c.toggle)->multiStateObjects[0]->activeSelf());
    OpenSettings();
    Click(std::string("Canvas/Settings/Panel/") + c.row + "/Toggle");
    EXPECT_EQ(*c.setting, 1);
    EXPECT_TRUE(ShowsOn(*(menu().*c.toggle)));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), 1);
  }
}

TEST_F(SettingsTest, TheSettingsScreenLeadsBackToTheMainMenu) {
  Boot();
  OpenSettings();
  EXPECT_FALSE(Active(menu().scr_Main));
  Click("Canvas/Settings/Panel/Back");
  Settle();
  EXPECT_FALSE(Active(menu().scr_Settings));
  EXPECT_TRUE(Active(menu().scr_Main));
}

}  // namespace
}  // namespace menutest
