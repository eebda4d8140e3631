// Fast-forward and the kept best run, on the real game and real levels, headless: a run at 4x
// ends in the same state tick for tick as at 1x, whether it reaches the finish or leaves the view,
// and a finished run, kept in the data folder and watched from the level select, ends with the
// same stars in the same ticks with every body where it was (also when Start was pressed while
// the level's props still moved), while the progress and the record stay as they were.

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/app/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/AutoPlay.h"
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
#include "tools/levelcheck/TempFolder.h"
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
/// the run ends, the tick it finished or was stopped on (the ball left the view) and its stars.
/// `speedKeys` presses of F follow the press of Start, from `keyFrame` frames after it.
struct Timeline {
  std::map<int, uint64_t> hashByTick;
  int finishTick = -1;
  int stopTick = -1;
  int speedSeen = 1;
  Stars stars;
};

Timeline PlayAt(int level, int speedKeys, game::AutoPlay::Placement placement = game::AutoPlay::Placement::Solution,
                int keyFrame = 1) {
  levelcheck::RunSetup setup;
  setup.level = level;
  setup.placement = placement;
  levelcheck::GameRun run(setup);
  Timeline t;
  if (!run.Boot()) return t;
  bool keyed = false;
  for (int frame = 0; frame < 60 * 60 && run.Tick(); ++frame) {
    GameController& controller = *GameController::main;
    if (!run.autoplay()->started()) continue;
    if (!keyed) {
      engine::ScriptedInput keys;
      for (int i = 0; i < speedKeys; ++i) keys.KeyPress(keyFrame + 2 * i, engine::KeyCode::F);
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
    if (Globals::gameState == State::gameLoaded) {
      t.stopTick = controller.runTicks();
      break;
    }
  }
  return t;
}

/// A level no effector finishes whose ball, with nothing placed, leaves the view late enough that
/// a 4x run crosses several frames first; 0 when none does. The first three levels are left out:
/// their tutorial hints take the keys.
int LevelLeftByTheBall() {
  levelcheck::LevelChecker checker({});
  if (!checker.Survey()) return 0;
  for (const levelcheck::LevelFacts& level : checker.levels()) {
    if (level.finishesWithoutEffectors || level.slot <= 3) continue;
    levelcheck::RunSetup setup;
    setup.level = level.slot;
    setup.placement = game::AutoPlay::Placement::Nothing;
    setup.drawLevelFrames = false;
    levelcheck::GameRun run(setup);
    const levelcheck::RunResult result = run.Play();
    engine::Engine::Reset();
    if (result.outcome == levelcheck::RunOutcome::Stopped && result.seconds > 2.0f) return level.slot;
  }
  return 0;
}

/// The two runs agree on every tick both frames ended on.
void ExpectSameTicks(const Timeline& once, const Timeline& fast, int level, int lastTick) {
  int compared = 0;
  for (const auto& [tick, hash] : fast.hashByTick) {
    const auto at = once.hashByTick.find(tick);
    if (at == once.hashByTick.end()) continue;
    ASSERT_EQ(hash, at->second) << "level " << level << ": the runs part by tick " << tick;
    ++compared;
  }
  EXPECT_GT(compared, lastTick / 5) << "too few ticks in common to compare";
  ASSERT_FALSE(fast.hashByTick.empty());
  EXPECT_GE(fast.hashByTick.rbegin()->first, lastTick - 4) << "the 4x run was not compared up to its end";
}

/// From the finish of a kept run: back to the level select, the level's badge pressed, and the
/// watched run played to its finish. `waitFrames`, when given, counts the frames it waited for
/// its start tick.
void WatchFromTheBadge(levelcheck::GameRun& run, int level, int* waitFrames = nullptr) {
  game::Menu& menu = *game::Menu::main;
  GameController& controller = *GameController::main;
  menu.ToMainMenu();
  for (int frame = 0; Globals::gameState != State::menu && frame < 5 * 60; ++frame) run.Tick();
  // The level before opens the tile, as a player who came this far has it.
  menu.progressData.ExtendTo(level + 1);
  menu.progressData.Scores(level - 1)->starBig = true;
  menu.UpdateLevelButtons();
  menu.ShowLevelsScreen();
  for (int frame = 0; frame < 60; ++frame) run.Tick();
  game::MenuButton* badge = menu.levelButtons[static_cast<size_t>(level)]->btn_BestRun.get();
  ASSERT_TRUE(badge && badge->gameObject()->activeInHierarchy());
  ASSERT_TRUE(menu.txt_BestRunHint->activeInHierarchy());
  badge->SimulateClick();
  for (int frame = 0; !(controller.watching() && Globals::gameState == State::finish) && frame < 60 * 60; ++frame) {
    run.Tick();
    if (waitFrames && controller.waitingForWatchedStart()) ++*waitFrames;
  }
  ASSERT_EQ(Globals::gameState, State::finish) << "the watched run did not finish";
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
  ExpectSameTicks(once, fast, level, once.finishTick);
  // And the speed falls back once the run is over.
  EXPECT_EQ(game::FastForward::speed(), 1);

  // A run the ball ends by leaving the view stops on the same tick at 4x: the check is per tick.
  engine::Engine::Reset();
  const int left = LevelLeftByTheBall();
  ASSERT_GT(left, 0) << "no level's ball leaves the view with nothing placed";
  // With nothing to place Start is pressed as the level fades in, and the keys wait for the fade.
  const int afterFade = static_cast<int>(GameController::kFadeTime * 60) + 10;
  const Timeline leaving = PlayAt(left, 0, game::AutoPlay::Placement::Nothing);
  engine::Engine::Reset();
  const Timeline leavingFast = PlayAt(left, 2, game::AutoPlay::Placement::Nothing, afterFade);
  ASSERT_GT(leaving.stopTick, 0) << "level " << left << ": the ball did not leave the view at 1x";
  EXPECT_EQ(leavingFast.stopTick, leaving.stopTick) << "level " << left;
  EXPECT_EQ(leavingFast.speedSeen, 4);
  ExpectSameTicks(leaving, leavingFast, left, leaving.stopTick);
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

  ASSERT_NO_FATAL_FAILURE(WatchFromTheBadge(run, level));
  EXPECT_EQ(controller.runTicks(), ticks);
  EXPECT_EQ(Taken(), stars);
  EXPECT_EQ(TransformHash::OfBodies(*LevelScene()), bodies);

  // It goes back to the level select by itself, having changed nothing.
  for (frame = 0; controller.watching() && frame < 10 * 60; ++frame) run.Tick();
  EXPECT_FALSE(controller.watching());
  EXPECT_EQ(Globals::gameState, State::menu);
  for (frame = 0; frame < 60; ++frame) run.Tick();
  EXPECT_TRUE(game::Menu::main->scr_Levels->activeSelf());
  EXPECT_EQ(read(game::BestRunFile::kFileName), record);
  EXPECT_EQ(read("savedata.json"), progress);
  EXPECT_TRUE(run.RunErrors().empty()) << Join(run.RunErrors());
}

/// The shipped level `facts` names with a barrel added beside it, falling the whole run: a prop
/// still moving whenever Start is pressed. Written into `folder`; the file's path.
std::string WithAFallingBarrel(const levelcheck::LevelFacts& facts, const fs::path& folder) {
  std::ifstream in(fs::path(WOBBLE_CONTENT_DIR) / facts.file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string children = "\"children\": [";
  const size_t at = text.find(children);
  if (at == std::string::npos) return "";
  text.insert(at + children.size(),
              "\n    {\"prefab\": \"prefabs/Barrel.json\", \"name\": \"FallingBarrel\", \"position\": [-40, 0, 0]},");
  const fs::path file = folder / fs::path(facts.file).filename();
  std::ofstream(file) << text;
  return file.string();
}

// The player pressed Start a while after the level was built, with a prop still moving: the
// watched run presses it on the same tick of its own attempt, so it meets every prop as it was.
TEST_F(ReplayTest, AWatchedRunPressesStartOnTheRecordedTickWhileAPropStillMoves) {
  constexpr int kWaitFrames = 40;
  const int level = MostPlacedLevel();
  ASSERT_GT(level, 0) << "the content did not start";
  levelcheck::LevelChecker checker({});
  ASSERT_TRUE(checker.Survey()) << Join(checker.startErrors());
  const levelcheck::LevelFacts* facts = checker.FindSlot(level);
  ASSERT_TRUE(facts && !facts->file.empty());
  engine::Engine::Reset();
  levelcheck::TempFolder folder("wobble-replay");
  levelcheck::RunSetup setup;
  setup.level = level;
  setup.levelFiles = {WithAFallingBarrel(*facts, folder.path())};
  ASSERT_FALSE(setup.levelFiles[0].empty());
  levelcheck::GameRun run(setup);
  ASSERT_TRUE(run.Boot());
  ASSERT_NE(run.autoplay(), nullptr);
  run.autoplay()->holdStart = true;
  for (int frame = 0; !run.autoplay()->placed() && frame < 20 * 60; ++frame) ASSERT_TRUE(run.Tick());
  uint64_t before = 0, atStart = 0;
  for (int frame = 0; frame < kWaitFrames; ++frame) {
    ASSERT_TRUE(run.Tick());
    before = atStart;
    atStart = TransformHash::OfBodies(*LevelScene());
  }
  ASSERT_NE(before, atStart) << "nothing moved at Start";
  run.autoplay()->holdStart = false;
  for (int frame = 0; Globals::gameState != State::finish && frame < 60 * 60; ++frame) ASSERT_TRUE(run.Tick());
  ASSERT_EQ(Globals::gameState, State::finish) << "level " << level << " did not finish";
  GameController& controller = *GameController::main;
  const int ticks = controller.runTicks(), startTick = controller.runStartTick();
  const Stars stars = Taken();
  const uint64_t bodies = TransformHash::OfBodies(*LevelScene());
  EXPECT_GT(startTick, kWaitFrames);
  const std::optional<game::BestRun> kept = game::BestRunFile::Find(level);
  ASSERT_TRUE(kept && kept->startTick) << "the run was not kept with its start tick";
  EXPECT_EQ(*kept->startTick, startTick);

  int waitFrames = 0;
  ASSERT_NO_FATAL_FAILURE(WatchFromTheBadge(run, level, &waitFrames));
  EXPECT_EQ(controller.runStartTick(), startTick);
  // The wait before Start shows the level at the fastest speed: the ticks are the same.
  EXPECT_LE(waitFrames, startTick / engine::Time::kMaxTimeScale + 2);
  EXPECT_EQ(controller.runTicks(), ticks);
  EXPECT_EQ(Taken(), stars);
  EXPECT_EQ(TransformHash::OfBodies(*LevelScene()), bodies);
  EXPECT_TRUE(run.RunErrors().empty()) << Join(run.RunErrors());
}

}  // namespace
}  // namespace contenttest
