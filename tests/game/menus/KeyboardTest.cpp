// The keys a desktop player expects, through the real frame loop: Tab and the arrows move a
// visible focus between the buttons the pointer could press, Enter presses it, the pointer takes
// the focus away; on a level Space and Enter start and stop a run, R restarts it.

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "game/ball/Player.h"
#include "game/input/KeyboardControls.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using engine::KeyCode;
using game::Globals;
using game::State;

class KeyboardTest : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(Boot());
    Settle();
    auto* managers = engine::GameObject::Find("Managers");
    ASSERT_NE(managers, nullptr);
    keys = managers->GetComponent<game::KeyboardControls>();
    ASSERT_NE(keys, nullptr);
  }
  std::string Focused() const { return keys->focused() ? keys->focused()->gameObject()->name : ""; }
  void PlayLevel1() {
    Click("Canvas/Main/Play");
    ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
    Settle();
  }
  game::KeyboardControls* keys = nullptr;
};

TEST_F(KeyboardTest, TabAndArrowsMoveAVisibleFocusAndEnterPressesIt) {
  EXPECT_EQ(Focused(), "") << "no focus until a key asks for it";
  std::vector<std::string> order;
  for (size_t i = 0; i < keys->Navigable().size(); ++i) order.push_back(keys->Navigable()[i]->gameObject()->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Play", "Levels", "Settings", "MyLevels", "Editor"})) << "reading order";
  PressKey(KeyCode::Tab, 1);
  EXPECT_EQ(Focused(), "Play");
  const engine::GameObject* ring = engine::GameObject::Find("Canvas/Main/Play/KeyboardFocus");
  ASSERT_NE(ring, nullptr) << "the ring is drawn round the focused button";
  EXPECT_TRUE(ring->activeInHierarchy());
  PressKey(KeyCode::Tab, 1);
  EXPECT_EQ(Focused(), "Levels");
  PressKey(KeyCode::RightArrow, 1);
  EXPECT_EQ(Focused(), "Settings");
  PressKey(KeyCode::UpArrow, 1);
  EXPECT_EQ(Focused(), "Play");
  PressKey(KeyCode::DownArrow, 1);
  PressKey(KeyCode::LeftArrow, 1);
  EXPECT_EQ(Focused(), "Levels");
  for (int i = 0; i < 4; ++i) PressKey(KeyCode::Tab, 1);
  EXPECT_EQ(Focused(), "Play") << "Tab wraps round";

  // The mouse moved: the focus goes, the ring with it.
  engine::ScriptedInput move;
  move.PointerMove(0, {5, 5});
  engine::Input::SetScript(move);
  Step(2);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(ring->activeInHierarchy());

  // Enter presses the focused button as a click does; the focus then moves on the new screen.
  PressKey(KeyCode::Tab, 1);
  PressKey(KeyCode::Tab, 1);
  ASSERT_EQ(Focused(), "Levels");
  PressKey(KeyCode::Return, 1);
  Settle();
  ASSERT_TRUE(Active(menu().scr_Levels));
  EXPECT_EQ(Focused(), "") << "the pressed button's screen went away, its focus with it";
  PressKey(KeyCode::Tab, 1);
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_TRUE(keys->focused()->transform()->IsChildOf(menu().scr_Levels->transform()))
      << "only the shown screen's buttons take the focus: " << Focused();
  Escape();
  Settle();
  EXPECT_TRUE(Active(menu().scr_Main));
}

// A run started from the keyboard goes exactly as one started by clicking Start (the ball's
// Space test key stays off on levels), Space or Enter stop it, R restarts it.
TEST_F(KeyboardTest, SpaceAndEnterStartAndStopARunAndRRestarts) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel1());
  auto ballAt = [] {
    const game::Player* ball = game::Player::collection.empty() ? nullptr : game::Player::collection[0].get();
    return ball ? engine::Vector2(ball->barycenter) : engine::Vector2{};
  };
  Click("Canvas/Game/Start");
  ASSERT_EQ(Globals::gameState, State::gameStarted);
  Step(60);
  const engine::Vector2 clicked = ballAt();
  PressKey(KeyCode::Space, 1);
  EXPECT_EQ(Globals::gameState, State::gameLoaded) << "Space stops the run";
  Step(2);

  PressKey(KeyCode::Space, 1);
  ASSERT_EQ(Globals::gameState, State::gameStarted) << "Space presses Start";
  Step(60);
  EXPECT_EQ(ballAt(), clicked) << "the same run as a click's";
  PressKey(KeyCode::R, 1);
  EXPECT_EQ(Globals::gameState, State::gameLoaded) << "R ends the run and rebuilds the level";
  EXPECT_TRUE(Active(menu().mBtn_StartGame.get() ? engine::Ref<engine::GameObject>(menu().mBtn_StartGame->gameObject())
                                                 : engine::Ref<engine::GameObject>()));
  Step(2);
  PressKey(KeyCode::Return, 1);
  EXPECT_EQ(Globals::gameState, State::gameStarted) << "Enter presses Start";
  PressKey(KeyCode::Return, 1);
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  PressKey(KeyCode::Tab, 1);
  EXPECT_EQ(Focused(), "") << "no focus on a level: its keys are Start, Stop and restart";
}

// The finish screen is a menu for the keys: the focus moves along its row, R is Replay.
TEST_F(KeyboardTest, OnTheFinishScreenTheFocusMovesAlongTheRowAndRReplays) {
  ASSERT_NO_FATAL_FAILURE(PlayLevel1());
  game::GameController::main->StartGame();
  Step(Frames(0.3));
  game::GameController::main->Finish();
  ASSERT_EQ(Globals::gameState, State::finish);
  Step(Frames(4.7));  // the finish screen has come in and takes presses
  PressKey(KeyCode::Tab, 1);
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_TRUE(keys->focused()->transform()->IsChildOf(menu().scr_Finish->transform())) << Focused();
  const std::string first = Focused();
  PressKey(KeyCode::RightArrow, 1);
  EXPECT_NE(Focused(), first) << "the arrow moves along the row";
  PressKey(KeyCode::R, 1);
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0) << "R is Replay";
  EXPECT_FALSE(Active(menu().scr_Finish));
}

}  // namespace
}  // namespace menutest
