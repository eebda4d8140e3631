// What a desktop player sees answer the mouse: the run's hint says "click" after the mouse and
// "tap" after a finger, a button under the resting mouse grows, a locked level tile shakes its
// lock at a press, and a settings row's name toggles its switch. Played with scripted input on
// the real main scene.

#include <algorithm>
#include <cmath>
#include <string>

#include "MenuWorld.h"
#include "engine/app/Device.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelButton.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;
using game::State;

class DesktopFeedbackTest : public MenuWorld {
 protected:
  static void MoveMouse(engine::Vector2 to, int frames = 20) {
    engine::ScriptedInput script;
    script.PointerMove(0, to);
    engine::Input::SetScript(script);
    Step(1 + frames);
  }
  static void TouchAt(engine::Vector2 at) {
    engine::ScriptedInput script;
    script.Touch(0, 1, at).TouchEnd(1, 1, at);
    engine::Input::SetScript(script);
    Step(3);
  }
};

TEST_F(DesktopFeedbackTest, TheRunsHintFollowsTheInputLastUsed) {
  struct Case {
    const char* lang;
    const char* click;
    const char* tap;
  };
  const Case cases[] = {{"en", "Click anywhere to stop", "Tap anywhere to stop"},
                        {"ru", "Щёлкни где угодно, чтобы остановить", "Коснись экрана, чтобы остановить"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Restart();
    engine::Device::SetLanguageOverride(c.lang);
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadOver(1));
    Step(Frames(0.6));
    const engine::Text& hint = *menu().tapAnywhere->GetComponent<engine::Text>();
    Click("Canvas/Game/Start");  // the mouse
    ASSERT_EQ(Globals::gameState, State::gameStarted);
    ASSERT_TRUE(menu().tapAnywhere->activeInHierarchy());
    EXPECT_EQ(hint.text, c.click);
    // A finger on the screen (which also stops the run), then Start again by finger.
    TouchAt({640, 400});
    ASSERT_EQ(Globals::gameState, State::gameLoaded);
    Step(Frames(0.6));
    TouchAt(Centre(menu().mBtn_StartGame->gameObject()));
    ASSERT_EQ(Globals::gameState, State::gameStarted);
    EXPECT_EQ(hint.text, c.tap);
    MoveMouse({600, 300}, 1);
    EXPECT_EQ(hint.text, c.click) << "the mouse moved again";
  }
}

TEST_F(DesktopFeedbackTest, AButtonUnderTheRestingMouseGrowsAndShrinksBack) {
  Boot();
  Settle();
  const game::MenuButton& play = *engine::GameObject::Find("Canvas/Main/Play")->GetComponent<game::MenuButton>();
  const float rest = play.transform()->localScale().x;
  MoveMouse(Centre("Canvas/Main/Play"));
  EXPECT_TRUE(play.hovered());
  EXPECT_NEAR(play.transform()->localScale().x, rest * play.hoverScale, 0.01f);
  MoveMouse({5, 5});
  EXPECT_FALSE(play.hovered());
  EXPECT_NEAR(play.transform()->localScale().x, rest, 0.01f);
  // A finger resting there is no hover.
  engine::ScriptedInput script;
  script.Touch(0, 1, Centre("Canvas/Main/Play"));
  engine::Input::SetScript(script);
  Step(2);
  EXPECT_FALSE(play.hovered());
}

TEST_F(DesktopFeedbackTest, ALockedTileShakesItsLockAtAPressAndLoadsNothing) {
  WriteProgress({1});
  Boot();
  Click("Canvas/Main/Levels");
  Settle();
  game::LevelButton& locked = *menu().levelButtons[3];
  ASSERT_TRUE(locked.locked);
  const float rest = locked.img_Lock->transform()->localPosition().x;
  engine::ScriptedInput script;
  script.Tap(0, Centre("Canvas/Levels/Grid/Level3"));
  engine::Input::SetScript(script);
  float sway = 0;
  for (int i = 0; i < Frames(game::LevelButton::kShakeTime); ++i) {
    Step();
    sway = std::max(sway, std::fabs(locked.img_Lock->transform()->localPosition().x - rest));
  }
  EXPECT_GT(sway, game::LevelButton::kShakeAmplitude * 0.5f);
  Step(Frames(0.2));
  EXPECT_FALSE(locked.shaking());
  EXPECT_EQ(locked.img_Lock->transform()->localPosition().x, rest);
  EXPECT_EQ(Globals::gameState, State::menu);
  // An open tile does not shake.
  EXPECT_FALSE(menu().levelButtons[2]->shaking());
}

TEST_F(DesktopFeedbackTest, ASettingsRowsNameTogglesItsSwitch) {
  Boot();
  Click("Canvas/Main/Settings");
  Settle();
  struct Row {
    const char* name;
    int* setting;
  };
  for (const Row row : {Row{"Sound", &Globals::settings_Sound}, Row{"Music", &Globals::settings_Music},
                        Row{"Tooltips", &Globals::settings_Tooltips}}) {
    SCOPED_TRACE(row.name);
    const std::string path = std::string("Canvas/Settings/Panel/") + row.name;
    const game::MenuButton& toggle = *engine::GameObject::Find(path + "/Toggle")->GetComponent<game::MenuButton>();
    ASSERT_EQ(*row.setting, 1);
    Click(path + "/Name");
    EXPECT_EQ(*row.setting, 0);
    EXPECT_EQ(toggle.stateCounter, 0);
    Click(path + "/Name");
    EXPECT_EQ(*row.setting, 1);
    EXPECT_EQ(toggle.stateCounter, 1);
  }
}

}  // namespace
}  // namespace menutest
