// The whole game played through from a fresh data folder, as a player walks it: Play on the main
// menu (QuickPlay), each level's stored solution placed with the pointer, Start, the finish
// screen, "Next", ... to the last level and the game-complete screen. At the end the progress
// file on disk holds every level finished and the level select shows each level open with its
// stars. It walks every level the content holds, so it grows with the game; while slots are
// still empty the slots are cut short after the last level there is.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/GameController.h"
#include "game/core/Level.h"
#include "game/core/SolutionPlacer.h"
#include "game/core/State.h"
#include "game/menus/LevelButton.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Globals;
using game::State;

class WholeGameTest : public MenuWorld {
 protected:
  /// The level just loaded, solved with its stored solution through the pointer and Start.
  static void Solve(int id) {
    const game::Level& level = *game::Level::current;
    game::SolutionPlacer placer;
    placer.Begin(level.solvedEffectorPositions, "solvedEffectorPositions");
    ASSERT_GE(StepUntil([&] { return placer.Update(); }, Frames(20)), 0) << "level " << id << ": placing did not end";
    ASSERT_EQ(placer.failures(), 0) << "level " << id;
    Click("Canvas/Game/Start");
    ASSERT_EQ(Globals::gameState, State::gameStarted) << "level " << id;
    ASSERT_GE(StepUntil([] { return Globals::gameState != State::gameStarted; }, Frames(30)), 0) << "level " << id;
    ASSERT_EQ(Globals::gameState, State::finish) << "level " << id << ": the ball did not finish";
    ASSERT_TRUE(Active(menu().scr_Finish)) << "level " << id;
  }
};

TEST_F(WholeGameTest, QuickPlayAndNextWalkEveryLevelToTheGameCompleteScreen) {
  Boot();
  const std::vector<int> ids = LevelIds();
  ASSERT_FALSE(ids.empty());
  const int slots = game::Data::SlotCount();
  const bool everySlot = static_cast<int>(ids.size()) == slots - 1;
  RecordProperty("levels", static_cast<int>(ids.size()));
  // While slots are still empty, the slots end after the last level there is, so the walk ends
  // where the whole game does: on the game-complete screen.
  game::Data::main->levels.resize(static_cast<size_t>(ids.back()) + 1);
  ASSERT_FALSE(std::filesystem::exists(dataDir / "savedata.json"));

  Click("Canvas/Main/Play");
  std::vector<int> walked;
  for (size_t k = 0; k < ids.size(); ++k) {
    ASSERT_GE(StepUntil([] { return game::Level::current && Globals::gameState == State::gameLoaded; }, Frames(3)), 0)
        << "after level " << (walked.empty() ? 0 : walked.back());
    Settle();
    const int id = game::Level::current->id;
    walked.push_back(id);
    ASSERT_EQ(id, ids[k]) << "levels are walked in order";
    ASSERT_NO_FATAL_FAILURE(Solve(id));
    // The button row rises at 3.5-4.0 s after the screen's 0.3 s wait.
    Step(Frames(4.7));
    if (k + 1 < ids.size()) {
      ASSERT_TRUE(menu().mBtn_Finish_Next->gameObject()->activeSelf()) << "level " << id;
      Click("Canvas/Finish/Buttons/Next");
    }
  }
  EXPECT_EQ(walked, ids);
  // The last level gives way to the game-complete screen, without the "more are coming" line.
  ASSERT_GE(StepUntil([] { return Active(menu().scr_GameComplete); }, Frames(1)), 0);
  Settle();
  EXPECT_FALSE(Active(menu().scr_Finish));
  EXPECT_FALSE(menu().txt_Finish_LastLevel->gameObject()->activeSelf());
  Click("Canvas/GameComplete/Panel/Menu");
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::menu; }, Frames(2)), 0);
  Settle();

  // The progress on disk: every level walked is finished, nothing else is.
  const nlohmann::json saved = nlohmann::json::parse(ReadFile(dataDir / "savedata.json"), nullptr, false);
  ASSERT_TRUE(saved.is_object() && saved.contains("levelScores") && saved["levelScores"].is_array());
  const nlohmann::json& scores = saved["levelScores"];
  int finished = 0;
  for (size_t i = 0; i < scores.size(); ++i)
    if (scores[i].value("starBig", false)) ++finished;
  EXPECT_EQ(finished, static_cast<int>(ids.size()));
  for (int id : ids) {
    EXPECT_TRUE(static_cast<size_t>(id) < scores.size() && scores[static_cast<size_t>(id)].value("starBig", false))
        << "level " << id;
  }
  if (everySlot) {
    EXPECT_EQ(finished, slots - 1);
  }

  // The level select: every level open, each showing the stars it earned.
  Click("Canvas/Main/Levels");
  Settle();
  ASSERT_TRUE(Active(menu().scr_Levels));
  for (int id : ids) {
    const game::LevelButton& button = *menu().levelButtons[static_cast<size_t>(id)];
    EXPECT_FALSE(button.locked) << "level " << id;
    EXPECT_GE(button.starsNum, 1) << "level " << id;
    EXPECT_TRUE(button.stars[0].star->gameObject()->activeSelf()) << "level " << id;
  }
  // With the whole game done, QuickPlay goes back to the last level.
  if (everySlot) {
    EXPECT_EQ(game::GameController::QuickPlayLevelId(), slots - 1);
  }
}

}  // namespace
}  // namespace menutest
