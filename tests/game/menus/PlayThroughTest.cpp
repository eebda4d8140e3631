// Level 1 played as a new player plays it, with the pointer alone: Play on the main menu, the
// effector dragged from its bar button to where it solves the level, Start, the finish screen,
// the progress written to disk, and level 2 open on the level-select screen afterwards. Nothing
// is called on the game's objects; they are only looked at, to aim the pointer and to check.

#include <string>

#include "MenuWorld.h"
#include "engine/render/Camera.h"
#include "game/core/Data.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/LevelButton.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;
using game::State;

class PlayThroughTest : public MenuWorld {
 protected:
  static engine::Vector2 ScreenOf(engine::Vector2 world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
};

TEST_F(PlayThroughTest, ANewPlayerSolvesLevel1AndFindsLevel2Open) {
  Boot();
  const game::Level* level1 = game::Data::LevelTemplate(1);
  ASSERT_NE(level1, nullptr);
  if (level1->effectors.empty() || level1->solvedEffectorPositions.empty())
    GTEST_SKIP() << "level 1 in content has no effector bar or solution yet (the early test level)";
  // The tutorial teaches this very place.
  const engine::Vector2 solved = level1->solvedEffectorPositions[0].position;
  EXPECT_EQ(solved, engine::Vector2(-2.35f, -2.95f));
  ASSERT_FALSE(std::filesystem::exists(dataDir / "savedata.json"));

  Click("Canvas/Main/Play");
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  Settle();
  ASSERT_TRUE(game::Level::current);
  ASSERT_EQ(game::Level::current->id, 1);
  ASSERT_FALSE(menu().effectorButtons.empty());

  // Press the bar's button and carry the effector to its place.
  DragFromBar(solved);
  const auto& placed = game::Level::current->list_effectorsAdded;
  ASSERT_EQ(placed.size(), 1u);
  ASSERT_TRUE(placed[0]);
  EXPECT_LT(engine::Vector2::Distance(engine::Vector2(placed[0]->transform()->position()), solved), 0.02f);
  EXPECT_EQ(menu().effectorButtons[0]->count, 0);

  Click("Canvas/Game/Start");
  ASSERT_EQ(Globals::gameState, State::gameStarted);
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::finish; }, Frames(20)), 0) << "the ball did not finish";
  EXPECT_TRUE(Active(menu().scr_Finish));

  // The progress is on disk.
  const std::string saved = ReadFile(dataDir / "savedata.json");
  EXPECT_NE(saved.find("\"starBig\": true"), std::string::npos) << saved;

  // From the finish screen's row back to the menu, and on to the level select.
  Step(Frames(4.7));
  Click("Canvas/Finish/Buttons/Menu");
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::menu; }, Frames(2)), 0);
  Settle();
  Click("Canvas/Main/Levels");
  Settle();
  ASSERT_TRUE(Active(menu().scr_Levels));
  const game::LevelButton& level2 = *menu().levelButtons[2];
  EXPECT_FALSE(level2.locked);
  EXPECT_TRUE(level2.connectedButton->interactable);
  EXPECT_GE(menu().levelButtons[1]->starsNum, 1);
  EXPECT_TRUE(menu().levelButtons[3]->locked);
  Click("Canvas/Levels/Grid/Level2");
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  EXPECT_EQ(game::Level::current->id, 2);
}

}  // namespace
}  // namespace menutest
