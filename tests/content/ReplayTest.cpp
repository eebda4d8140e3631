// Fast-forward and the kept best run, on the real game and a real level, headless: a run at 4x
// ends in the same state tick for tick as at 1x, and a finished run, kept in the data folder and
// watched from the level select, ends with the same stars in the same ticks with every body where
// it was, while the progress and the record stay as they were.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "ContentFixture.h"
#include "engine/app/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/BestRunFile.h"
#include "game/core/FastForward.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Star.h"
#include "game/menus/LevelButton.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"
#include "tools/levelcheck/GameRun.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/TransformHash.h"

namespace contenttest {
namespace {

namespace fs = std::filesystem;
using game::GameController;
using game::Globals;
using game::State;
using levelcheck::TransformHash;

// The level whose stored solution places the most effectors: the most of the game in one run.
int MostPlacedLevel() {
  levelcheck::LevelChecker checker({});
  int slot = 0;
  size_t most = 0;
  if (checker.Survey())
    for (const levelcheck::LevelFacts& level : checker.levels())
      if (level.solution.size() > most) {
        most = level.solution.size();
        slot = level.slot;
      }
  return slot;
}

const engine::Scene* LevelScene() {
  const GameController* controller = GameController::main.get();
  const engine::Scene* scene = controller ? controller->levelScene.get() : nullptr;
  return scene && scene->isLoaded() ? scene : nullptr;
}

struct Stars {
  int big = 0, normal = 0, secret = 0;
  bool operator==(const Stars&) const = default;
};

Stars Taken() {
  Stars s;
  for (const engine::Ref<game::Star>& star : game::Star::collection)
    if (star && star->taken)
      ++(star->type == game::Star::Type::Big ? s.big : star->type == game::Star::Type::Normal ? s.normal : s.secret);
  return s;
}

/// The hash of the level's bodies by the run's tick, at the end of every frame after Start until
/// the finish, the tick the run finished on and its stars. `speedKeys` presses of F follow the
/// press of Start.
struct Timeline {
  std::map<int, uint64_t> hashByTick;
  int finishTick = -1;
  int speedSeen = 1;
  Stars stars;
};

Timeline PlayAt(int level, int speedKeys) {
  levelcheck::RunSetup setup;
  setup.level = level;
  levelcheck::GameRun run(setup);
  Timeline t;
  if (!run.Boot()) return t;
  bool keyed = false;
  for (int frame = 0; frame < 60 * 60 && run.Tick(); ++frame) {
    GameController& controller = *GameController::main;
    if (!run.autoplay()->started()) continue;
    if (!keyed) {
      engine::ScriptedInput keys;
      for (int i = 0; i < speedKeys; ++i) keys.KeyPress(1 + 2 * i, engine::KeyCode::F);
      engine::Input::SetScript(keys);
      keyed = true;
    }
    t.speedSeen = std::max(t.speedSeen, game::FastForward::speed());
    // Frames that end before the finish: a frame at 4x may run on a few ticks past it.
    const engine::Scene* scene = LevelScene();
    if (scene && Globals::gameState == State::gameStarted) t.hashByTick[controller.runTicks()] = TransformHash::OfBodies(*scene);
    if (Globals::gameState == State::finish) {
      t.finishTick = controller.runTicks();
      t.stars = Taken();
      break;
    }
  }
  return t;
}

class ReplayTest : public ContentFixture {};

TEST_F(ReplayTest, ARunAtFourTimesEndsInTheSameStateTickForTickAsAtOnce) {
  const int level = MostPlacedLevel();
  ASSERT_GT(level, 0) << "the content did not start";
  const Timeline once = PlayAt(level, 0);
  engine::Engine::Reset();
  const Timeline fast = PlayAt(level, 2);  // 1x -> 2x -> 4x
  ASSERT_GE(once.finishTick, 0) << "level " << level << " did not finish at 1x";
  ASSERT_GE(fast.finishTick, 0) << "level " << level << " did not finish at 4x";
  EXPECT_EQ(once.speedSeen, 1);
  EXPECT_EQ(fast.speedSeen, 4);
  EXPECT_EQ(fast.finishTick, once.finishTick);
  EXPECT_EQ(fast.stars, once.stars);
  // A frame at 4x ends on some ticks only; every one of them matches the 1x run's same tick.
  int compared = 0;
  for (const auto& [tick, hash] : fast.hashByTick) {
    const auto at = once.hashByTick.find(tick);
    if (at == once.hashByTick.end()) continue;
    ASSERT_EQ(hash, at->second) << "level " << level << ": the runs part by tick " << tick;
    ++compared;
  }
  EXPECT_GT(compared, once.finishTick / 5) << "too few ticks in common to compare";
  EXPECT_GE(fast.hashByTick.rbegin()->first, once.finishTick - 3) << "the 4x run was not compared up to its finish";
  // And the speed falls back once the run is over.
  EXPECT_EQ(game::FastForward::speed(), 1);
}

TEST_F(ReplayTest, AKeptRunWatchedFromTheLevelSelectEndsWithTheSameStarsAndBodies) {
  const int level = MostPlacedLevel();
  ASSERT_GT(level, 0) << "the content did not start";
  levelcheck::RunSetup setup;
  setup.level = level;
  levelcheck::GameRun run(setup);
  ASSERT_TRUE(run.Boot());
  // The player's run: the stored solution placed through the pointer, Start, the finish.
  int frame = 0;
  while (Globals::gameState != State::finish && frame++ < 60 * 60 && run.Tick()) {
  }
  ASSERT_EQ(Globals::gameState, State::finish) << "level " << level << " did not finish";
  GameController& controller = *GameController::main;
  const int ticks = controller.runTicks();
  const Stars stars = Taken();
  const uint64_t bodies = TransformHash::OfBodies(*LevelScene());
  const std::optional<game::BestRun> kept = game::BestRunFile::Find(level);
  ASSERT_TRUE(kept) << "the finished run was not kept";
  EXPECT_EQ(kept->ticks, ticks);
  EXPECT_EQ(kept->stars(), stars.big + stars.normal + stars.secret);
  EXPECT_EQ(kept->placement.size(), controller.runPlacement().size());
  auto read = [&](const char* name) {
    std::string text;
    engine::DataFolder::ReadText(name, text);
    return text;
  };
  const std::string record = read(game::BestRunFile::kFileName), progress = read("savedata.json");
  ASSERT_FALSE(record.empty());

  // Back to the level select, where the level's badge watches the run.
  game::Menu& menu = *game::Menu::main;
  menu.ToMainMenu();
  for (frame = 0; Globals::gameState != State::menu && frame < 5 * 60; ++frame) run.Tick();
  // The level before opens the tile, as a player who came this far has it.
  menu.progressData.ExtendTo(level + 1);
  menu.progressData.Scores(level - 1)->starBig = true;
  menu.UpdateLevelButtons();
  menu.ShowLevelsScreen();
  for (frame = 0; frame < 60; ++frame) run.Tick();
  game::MenuButton* badge = menu.levelButtons[static_cast<size_t>(level)]->btn_BestRun.get();
  ASSERT_TRUE(badge && badge->gameObject()->activeInHierarchy());
  ASSERT_TRUE(menu.txt_BestRunHint->activeInHierarchy());
  badge->SimulateClick();
  for (frame = 0; !(controller.watching() && Globals::gameState == State::finish) && frame < 60 * 60; ++frame)
    run.Tick();
  ASSERT_EQ(Globals::gameState, State::finish) << "the watched run did not finish";
  EXPECT_EQ(controller.runTicks(), ticks);
  EXPECT_EQ(Taken(), stars);
  EXPECT_EQ(TransformHash::OfBodies(*LevelScene()), bodies);

  // It goes back to the level select by itself, having changed nothing.
  for (frame = 0; controller.watching() && frame < 10 * 60; ++frame) run.Tick();
  EXPECT_FALSE(controller.watching());
  EXPECT_EQ(Globals::gameState, State::menu);
  for (frame = 0; frame < 60; ++frame) run.Tick();
  EXPECT_TRUE(menu.scr_Levels->activeSelf());
  EXPECT_EQ(read(game::BestRunFile::kFileName), record);
  EXPECT_EQ(read("savedata.json"), progress);
  EXPECT_TRUE(run.RunErrors().empty()) << Join(run.RunErrors());
}

}  // namespace
}  // namespace contenttest
