// Fast-forward on the real game, headless: the button shows only during a run, a press on it
// steps the speed without stopping the run, each frame then runs that many ticks of the same
// step, and the speed falls back to 1x when the run stops.

#include "GameWorld.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/FastForward.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"

namespace gametest {
namespace {

using game::FastForward;
using game::GameController;
using game::Globals;
using game::State;

class FastForwardTest : public GameWorld {
 protected:
  /// A tap just inside the button's bottom-right corner (its pivot), `framesFromNow` ahead.
  static void TapButton(int framesFromNow) {
    const engine::Vector3 at = FastForward::main->mBtn_FastForward->transform()->position();
    engine::ScriptedInput script;
    script.Tap(framesFromNow, {at.x - 40, at.y + 30});
    engine::Input::SetScript(script);
  }
  static bool ButtonShown() { return FastForward::main->mBtn_FastForward->gameObject()->activeInHierarchy(); }
};

TEST_F(FastForwardTest, TheButtonStepsTheSpeedDuringARunWithoutStoppingIt) {
  Boot();
  Load(1);
  Step(Frames(0.6));
  ASSERT_TRUE(FastForward::main);
  EXPECT_FALSE(ButtonShown()) << "before Start there is no run to speed up";
  GameController& gc = *GameController::main;
  // Start pressed as a player does: the button takes its place.
  const engine::Vector3 start = game::Menu::main->mBtn_StartGame->transform()->position();
  engine::ScriptedInput press;
  press.Tap(0, {start.x - 40, start.y + 30});
  engine::Input::SetScript(press);
  Step(3);
  ASSERT_EQ(Globals::gameState, State::gameStarted);
  ASSERT_TRUE(ButtonShown());
  struct Press {
    int speed;
    const char* label;
  };
  for (const Press& p : {Press{2, "\u25B6\u25B6 2\u00D7"}, Press{4, "\u25B6\u25B6 4\u00D7"}, Press{1, "\u25B6\u25B6 1\u00D7"},
                         Press{2, "\u25B6\u25B6 2\u00D7"}}) {
    TapButton(0);
    Step(3);
    EXPECT_EQ(Globals::gameState, State::gameStarted) << "a press on the button stopped the run";
    EXPECT_EQ(FastForward::speed(), p.speed);
    EXPECT_EQ(FastForward::main->txt_Speed->text, p.label);
    const int before = gc.runTicks();
    Step();
    EXPECT_EQ(gc.runTicks() - before, p.speed) << "ticks in one frame at " << p.speed << "x";
  }
  // F steps it as the button does.
  engine::ScriptedInput keys;
  keys.KeyPress(0, engine::KeyCode::F);
  engine::Input::SetScript(keys);
  Step(2);
  EXPECT_EQ(FastForward::speed(), 4);
  // A tap elsewhere stops the run, and the next attempt starts at 1x.
  TapAfter(0);
  Step(2);
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  EXPECT_EQ(FastForward::speed(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(FastForward::main->txt_Speed->text, "\u25B6\u25B6 1\u00D7");
}

TEST_F(FastForwardTest, OutsideARunTheSpeedCannotBeRaised) {
  Boot();
  FastForward::main->Cycle();  // on the menu
  EXPECT_EQ(FastForward::speed(), 1);
  Load(1);
  FastForward::main->Cycle();  // placing effectors
  EXPECT_EQ(FastForward::speed(), 1);
}

}  // namespace
}  // namespace gametest
