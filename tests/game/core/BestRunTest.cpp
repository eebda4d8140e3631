// The best-run file on real files in a fresh data folder: a record is replaced only by a better
// run, the floats of a placement read back bit for bit, and a broken file is kept aside while the
// level select comes up without badges.

#include <cstring>
#include <string>

#include "GameWorld.h"
#include "game/core/BestRunFile.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/LevelButton.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"

namespace gametest {
namespace {

using game::BestRun;
using game::BestRunFile;

BestRun ARun(int level, int stars, int ticks) {
  BestRun run;
  run.level = level;
  run.bigTaken = stars > 0 ? 1 : 0;
  run.normalTaken = stars > 1 ? stars - 1 : 0;
  run.ticks = ticks;
  game::SolvedEffectorPosition at;
  at.type = game::Effector::Type::Impulse;
  at.position = {0.1f * static_cast<float>(ticks), -1.0f / 3.0f};
  at.angle = 12.345678f;
  run.placement.push_back(at);
  return run;
}

class BestRunTest : public GameWorld {
 protected:
  fs::path File() const { return dataDir / BestRunFile::kFileName; }
  /// The record as the next game start reads it from the file.
  static std::optional<BestRun> Reread(int level) {
    BestRunFile::ResetStatics();
    return BestRunFile::Find(level);
  }
};

TEST_F(BestRunTest, ARecordIsReplacedOnlyByMoreStarsOrTheSameStarsFaster) {
  struct Case {
    const char* name;
    int stars, ticks;
    bool replaces;
  };
  // Each offer meets the record the rows before left: 2 stars in 300 ticks at first.
  const Case cases[] = {
      {"fewer stars, faster", 1, 100, false},
      {"same stars, slower", 2, 400, false},
      {"same stars, as fast", 2, 300, false},
      {"same stars, faster", 2, 250, true},
      {"more stars, slower", 3, 900, true},
  };
  ASSERT_TRUE(BestRunFile::Offer(ARun(7, 2, 300)));
  int keptStars = 2, keptTicks = 300;
  for (const Case& c : cases) {
    EXPECT_EQ(BestRunFile::Offer(ARun(7, c.stars, c.ticks)), c.replaces) << c.name;
    if (c.replaces) keptStars = c.stars, keptTicks = c.ticks;
    const std::optional<BestRun> kept = Reread(7);
    ASSERT_TRUE(kept) << c.name;
    EXPECT_EQ(kept->stars(), keptStars) << c.name;
    EXPECT_EQ(kept->ticks, keptTicks) << c.name;
  }
  // Another level's record is its own.
  EXPECT_TRUE(BestRunFile::Offer(ARun(8, 0, 5000)));
  EXPECT_EQ(Reread(7)->ticks, 900);
  EXPECT_EQ(Reread(8)->ticks, 5000);
}

TEST_F(BestRunTest, ThePlacementReadsBackBitForBit) {
  BestRun run = ARun(3, 3, 777);
  run.placement[0].position = {-2.3500003814697266f, 1e-7f};
  run.placement.push_back(run.placement[0]);
  run.placement[1].type = game::Effector::Type::Platform;
  run.placement[1].angle = -179.99998f;
  run.startTick = 140;
  ASSERT_TRUE(BestRunFile::Offer(run));
  const std::optional<BestRun> back = Reread(3);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->startTick, 140);
  // A file from before the start tick was kept: its run has none and starts when loaded.
  EXPECT_TRUE(BestRunFile::Offer(ARun(4, 1, 60)));
  ASSERT_TRUE(Reread(4));
  EXPECT_FALSE(Reread(4)->startTick);
  EXPECT_EQ(ReadFile(File()).find("\"startTick\": 140"), ReadFile(File()).rfind("\"startTick\""));
  ASSERT_EQ(back->placement.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& a = run.placement[i];
    const auto& b = back->placement[i];
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0) << i;
    EXPECT_EQ(std::memcmp(&a.angle, &b.angle, sizeof a.angle), 0) << i;
  }
  EXPECT_EQ(back->bigTaken + back->normalTaken + back->secretTaken, 3);
  EXPECT_NE(ReadFile(File()).find("\"time\": 12.95"), std::string::npos) << ReadFile(File());
}

TEST_F(BestRunTest, FilesThatAreNotRecordListsAreRefusedWithTheReason) {
  const std::string good = BestRunFile::ToText({{4, ARun(4, 1, 60)}});
  struct Case {
    std::string text, reason;
  };
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const Case cases[] = {
      {"{\"bestRuns\": [", "not JSON"},
      {"{\"runs\": []}", "no \"bestRuns\""},
      {with("\"Impulse\"", "\"Teleport\""), "no effector kind"},
      {with("\"ticks\": 60", "\"ticks\": -3"), "ticks"},
      {with("\"time\"", "\"startTick\": 0.5, \"time\""), "startTick"},
      {with("\"angle\": 12.", "\"angle\": 1e300, \"x\": 12."), "angle"},
      {"{\"bestRuns\": [" + good.substr(good.find('[') + 1, good.rfind(']') - good.find('[') - 1) + "," +
           good.substr(good.find('[') + 1, good.rfind(']') - good.find('[') - 1) + "]}",
       "has a run already"},
  };
  ASSERT_TRUE(BestRunFile::FromText(good, *std::make_unique<std::string>()));
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(BestRunFile::FromText(c.text, why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST_F(BestRunTest, ABrokenFileIsKeptAsideAndTheLevelSelectShowsNoBadges) {
  WriteFile(File(), "{\"bestRuns\": [{\"level\": 1, \"stars\": 3");
  engine::LogCapture log;
  Boot();
  game::Menu& menu = *game::Menu::main;
  for (const auto& tile : menu.levelButtons) {
    if (tile && tile->btn_BestRun) {
      EXPECT_FALSE(tile->btn_BestRun->gameObject()->activeSelf()) << tile->id;
    }
  }
  ASSERT_TRUE(menu.txt_BestRunHint);
  EXPECT_FALSE(menu.txt_BestRunHint->activeSelf());
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(ReadFile(dataDir / "bestruns.json.bad"), "{\"bestRuns\": [{\"level\": 1, \"stars\": 3");
  EXPECT_TRUE(log.Contains("bestruns.json: not a valid best-run file"));
  // The next record starts a new file and leaves the kept one alone.
  EXPECT_TRUE(BestRunFile::Offer(ARun(1, 1, 100)));
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_TRUE(fs::exists(dataDir / "bestruns.json.bad"));
  menu.UpdateLevelButtons();
  EXPECT_TRUE(menu.levelButtons[1]->btn_BestRun->gameObject()->activeSelf());
  EXPECT_FALSE(menu.levelButtons[2]->btn_BestRun->gameObject()->activeSelf());
  EXPECT_TRUE(menu.txt_BestRunHint->activeSelf());
}

// Level 1 played to its finish keeps its run; the badge replays it, and a tap during the replay
// leaves for the level select with the progress and the record as they were.
TEST_F(BestRunTest, AFinishKeepsTheRunAndATapLeavesItsReplayChangingNothing) {
  Boot();
  Load(1);
  Step(Frames(0.6));
  // The platform laid where the solution says, as the level teaches.
  game::Effector* platform = game::Menu::main->effectorButtons[0]->TakeEffectorForSolve();
  ASSERT_NE(platform, nullptr);
  const engine::Vector2 place = game::Level::current->solvedEffectorPositions.at(0).position;
  platform->transform()->SetPosition({place.x, place.y, game::Effector::kHeldZ});
  game::GameController& gc = *game::GameController::main;
  gc.StartGame();
  ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::finish; }, Frames(20)), 0);
  ASSERT_EQ(gc.runPlacement().size(), 1u);
  EXPECT_EQ(gc.runPlacement()[0].position.x, place.x);
  const std::optional<BestRun> kept = BestRunFile::Find(1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ticks, gc.runTicks());
  EXPECT_GE(kept->bigTaken, 1);
  const std::string record = ReadFile(File()), progress = ReadFile(dataDir / "savedata.json");

  game::Menu& menu = *game::Menu::main;
  menu.ToMainMenu();
  ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::menu; }, Frames(3)), 0);
  menu.ShowLevelsScreen();
  Step(Frames(1));
  game::MenuButton* badge = menu.levelButtons[1]->btn_BestRun.get();
  ASSERT_TRUE(badge->gameObject()->activeInHierarchy());
  badge->SimulateClick();
  ASSERT_GE(StepUntil([&] { return game::Globals::gameState == game::State::gameStarted; }, Frames(3)), 0);
  EXPECT_TRUE(gc.watching());
  EXPECT_FALSE(menu.mBtn_StartGame->gameObject()->activeSelf());
  Step(Frames(0.5));
  TapAfter(0);
  ASSERT_GE(StepUntil([&] { return !gc.watching(); }, Frames(3)), 0);
  EXPECT_EQ(game::Globals::gameState, game::State::menu);
  Step(Frames(1));
  EXPECT_TRUE(menu.scr_Levels->activeSelf());
  EXPECT_EQ(ReadFile(File()), record);
  EXPECT_EQ(ReadFile(dataDir / "savedata.json"), progress);
  // A level without a run has nothing to watch: it says so and stays.
  engine::LogCapture log;
  gc.WatchBestRun(2);
  Step();
  EXPECT_FALSE(gc.watching());
  EXPECT_TRUE(log.Contains("level 2 has no best run to watch"));
}

}  // namespace
}  // namespace gametest
