// The level lifecycle through the real game: the main scene from content, levels loaded by
// number into scenes of their own, runs started, stopped by a tap or by the ball leaving the
// view, rebuilt, finished and followed by the next level.

#include <string>

#include "GameWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicPlayer.h"
#include "game/ball/Player.h"
#include "game/core/Star.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/Menu.h"
#include "game/widgets/MenuButton.h"

namespace gametest {
namespace {

using game::GameController;
using game::Globals;
using game::Level;
using game::State;

class LifecycleTest : public GameWorld {};

TEST_F(LifecycleTest, StartsOnTheMenuWithTheRegistryAndCanvasReady) {
  Boot();
  EXPECT_EQ(Globals::gameState, State::menu);
  EXPECT_TRUE(Globals::canvas);
  EXPECT_TRUE(Globals::canvasScaler);
  EXPECT_EQ(game::Data::main->levels.size(), static_cast<size_t>(game::Data::kLevelSlots));
  for (const char* group : {"Finish", "Star", "FinishStar", "Effector_Deafult", "Player_Squish", "WaterSplash"})
    EXPECT_NE(game::Data::FindSound(group), nullptr) << group;
  EXPECT_FALSE(Level::current);
}

TEST_F(LifecycleTest, ALevelLoadsBehindTheCoverIntoASceneAndWorldOfItsOwn) {
  Boot();
  GameController& gc = *GameController::main;
  gc.LoadLevelID(2);
  Step(Frames(0.5));
  // Covered, not loaded yet.
  EXPECT_FALSE(Level::current);
  EXPECT_TRUE(game::Menu::main->img_Fader->gameObject()->activeSelf());
  const int frames = StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(1));
  ASSERT_GE(frames, 0);

  ASSERT_TRUE(Level::current);
  EXPECT_EQ(Level::current->id, 2);
  EXPECT_EQ(Level::current->gameObject()->name, "Level_2");
  engine::Scene* scene = gc.levelScene.get();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene, mainScene);
  EXPECT_EQ(scene->name.rfind("LevelScene_", 0), 0u) << scene->name;
  EXPECT_EQ(Level::current->gameObject()->scene(), scene);
  EXPECT_FALSE(scene->autoSimulation);
  // The level's bodies live in the level's world; the main world holds none of them.
  ASSERT_NE(gc.levelPhysicsScene, nullptr);
  EXPECT_GT(gc.levelPhysicsScene->colliderCount(), 3);
  engine::PhysicsWorld2D* mainWorld = engine::PhysicsWorld2D::Find(mainScene);
  EXPECT_TRUE(mainWorld == nullptr || mainWorld->colliderCount() == 0);
  EXPECT_EQ(game::Menu::main->txt_LevelName->text, "Level 2");
  EXPECT_TRUE(game::Menu::main->scr_Game->activeSelf());
  EXPECT_EQ(game::Player::collection.size(), 1u);
  // The cover slides away over the next half second.
  Step(Frames(0.6));
  EXPECT_FALSE(game::Menu::main->img_Fader->gameObject()->activeSelf());
  EXPECT_EQ(game::MusicPlayer::main->aSrc->clip(), game::MusicPlayer::main->clip_Game);
}

TEST_F(LifecycleTest, TheLevelsWorldStepsEveryPhysicsTick) {
  Boot();
  Load(1);
  GameController& gc = *GameController::main;
  gc.StartGame();
  game::Player* ball = game::Player::collection.front().get();
  const float startY = ball->barycenter.y;
  Step(Frames(0.3));
  EXPECT_LT(ball->barycenter.y, startY - 0.1f) << "the ball falls while its world steps";
  // Once the level is gone, no world is stepped for it.
  Level::current->Destroy();
  const float gone = engine::Time::time();
  Step(3);
  EXPECT_FALSE(Level::current);
  EXPECT_GT(engine::Time::time(), gone);
}

TEST_F(LifecycleTest, ATapStopsTheRunAndRebuildsTheLevelKeepingPlacedEffectors) {
  Boot();
  Load(1);
  GameController& gc = *GameController::main;
  Level* first = Level::current.get();
  const uint64_t firstId = first->GetInstanceID();
  engine::Scene* firstScene = gc.levelScene.get();
  const size_t starCount = game::Star::collection.size();
  ASSERT_GT(starCount, 0u);

  // An effector the player placed, already used in this run, and a revealed solution slot.
  engine::GameObject* placed = engine::GameObject::Create("Placed", first->effectorsContainer.get());
  auto* effector = placed->AddComponent<game::Effector>();
  effector->type = game::Effector::Type::Impulse;
  first->list_effectorsAdded.push_back(effector);
  const size_t records = first->solvedEffectorPositions.size() + 1;
  first->solvedEffectorPositions.push_back({"first", game::Effector::Type::Impulse, {1, 2}, 30, true});

  gc.StartGame();
  EXPECT_EQ(Globals::gameState, State::gameStarted);
  Step(Frames(0.8));  // the ball falls and lands: a trail worth keeping
  effector->isUsed = true;
  placed->SetActive(false);
  TapAfter(0);
  Step();
  EXPECT_EQ(Globals::gameState, State::gameLoaded);

  // A new copy, in a new scene, that is the current level; the old scene goes at the frame's end.
  ASSERT_TRUE(Level::current);
  Level* second = Level::current.get();
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_EQ(second->id, 1);
  EXPECT_NE(gc.levelScene.get(), firstScene);
  EXPECT_EQ(second->gameObject()->scene(), gc.levelScene.get());
  Step();
  for (const auto& scene : engine::Engine::Get().scenes().scenes()) EXPECT_NE(scene.get(), firstScene);

  // The lists hold exactly the new copy's ball and stars.
  ASSERT_EQ(game::Player::collection.size(), 1u);
  EXPECT_EQ(game::Player::collection.front()->gameObject()->scene(), gc.levelScene.get());
  EXPECT_EQ(game::Star::collection.size(), starCount);
  EXPECT_EQ(game::Star::pitchIndex, 0);

  // The placed effector came along, reset, into the new copy's container; the record too.
  ASSERT_EQ(second->list_effectorsAdded.size(), 1u);
  ASSERT_TRUE(second->list_effectorsAdded.front());
  EXPECT_EQ(second->list_effectorsAdded.front().get(), effector);
  EXPECT_TRUE(placed->activeSelf());
  EXPECT_FALSE(effector->isUsed);
  EXPECT_EQ(placed->transform()->parent(), second->effectorsContainer.get());
  ASSERT_EQ(second->solvedEffectorPositions.size(), records);
  EXPECT_TRUE(second->solvedEffectorPositions.back().isSolved);

  // The run's trail stays through the restart, and the clear-trail button offers to remove it.
  EXPECT_GT(gc.trailContainer->childCount(), 0);
  EXPECT_TRUE(game::Menu::main->mBtn_ClearTrail->gameObject()->activeSelf());
  EXPECT_TRUE(game::Menu::main->mBtn_StartGame->gameObject()->activeSelf());
  // The next start clears it.
  gc.StartGame();
  Step();
  EXPECT_EQ(gc.trailContainer->childCount(), 0);
  EXPECT_FALSE(game::Menu::main->mBtn_ClearTrail->gameObject()->activeSelf());
}

TEST_F(LifecycleTest, ThePressOnStartDoesNotAlsoStopTheRun) {
  Boot();
  Load(1);
  Step(Frames(0.6));  // the cover has slid away and takes no more presses
  // A press that lands on the Start button starts the run; the same press is no stop tap.
  engine::GameObject* start = game::Menu::main->mBtn_StartGame->gameObject();
  const engine::Vector3 at = start->transform()->position();
  engine::ScriptedInput script;
  script.Tap(0, {at.x - 10, at.y + 10});
  engine::Input::SetScript(script);
  Step(3);
  EXPECT_EQ(Globals::gameState, State::gameStarted);
  EXPECT_FALSE(start->activeSelf());
  EXPECT_TRUE(game::Menu::main->tapAnywhere->activeSelf());
}

TEST_F(LifecycleTest, TheBallLeavingTheViewStopsTheRun) {
  // One rock far to the right: the ball falls past the bottom of the view.
  WriteFile(ContentCopy() / "levels/test/FallThrough.json", R"({
    "name": "Level", "components": [{"type": "Level", "id": 5}],
    "children": [
      {"prefab": "prefabs/Player.json", "name": "Player", "position": [-4, 3, 0]},
      {"prefab": "prefabs/Finish.json", "name": "Finish", "position": [7, -2, 0]}
    ]})");
  Boot();
  ASSERT_NE(UseLevelFile(5, "levels/test/FallThrough.json"), nullptr);
  Load(5);
  const uint64_t firstCopy = Level::current->GetInstanceID();
  GameController::main->StartGame();
  // Free fall from y = 3 past y = -6 takes about 1.4 s.
  const int frames = StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(3));
  ASSERT_GE(frames, Frames(1.0)) << "stopped only once the ball was out of sight";
  ASSERT_TRUE(Level::current);
  EXPECT_NE(Level::current->GetInstanceID(), firstCopy);
  EXPECT_GT(GameController::main->trailContainer->childCount(), 0);
}

TEST_F(LifecycleTest, Level1IsFinishedByFallingBouncingAndRolling) {
  Boot();
  Load(1);
  // Level 1 teaches the platform: taken from the bar and laid where its solution says.
  ASSERT_FALSE(game::Menu::main->effectorButtons.empty());
  game::Effector* platform = game::Menu::main->effectorButtons[0]->TakeEffectorForSolve();
  ASSERT_NE(platform, nullptr);
  const engine::Vector2 place = Level::current->solvedEffectorPositions.at(0).position;
  platform->transform()->SetPosition({place.x, place.y, game::Effector::kRestZ});
  engine::LogCapture log;
  GameController::main->StartGame();
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::finish; }, Frames(20)), 0)
      << "the ball never reached the finish";
  EXPECT_EQ(Globals::lastFinishedLevel, 1);
  EXPECT_EQ(Globals::levelProgress, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastFinishedLevel"), 1);
  EXPECT_TRUE(log.Contains("Event_FinishLevel level_id=1 level_time="));
  game::Menu& menu = *game::Menu::main;
  EXPECT_TRUE(menu.progressData.levelScores[1].starBig);
  EXPECT_EQ(menu.txt_finish_StarsBigCount->text,
            std::to_string(game::Star::countBigTaken) + "/" + std::to_string(game::Star::countBig));
  EXPECT_TRUE(menu.scr_Finish->activeSelf());
  EXPECT_FALSE(menu.scr_Game->activeSelf());
  // Written to disk.
  EXPECT_NE(ReadFile(dataDir / "savedata.json").find("\"starBig\": true"), std::string::npos);

  // The next level replaces it under the cover.
  engine::Scene* finishedScene = GameController::main->levelScene.get();
  GameController::main->NextLevel();
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
  EXPECT_EQ(Level::current->id, 2);
  for (const auto& scene : engine::Engine::Get().scenes().scenes()) EXPECT_NE(scene.get(), finishedScene);
  EXPECT_EQ(GameController::main->trailContainer->childCount(), 0);
}

TEST_F(LifecycleTest, RestartingFromTheFinishScreenClosesIt) {
  Boot();
  Load(1);
  GameController::main->Finish();
  ASSERT_EQ(Globals::gameState, State::finish);
  GameController::main->StopGame();
  EXPECT_EQ(Globals::gameState, State::gameLoaded);
  EXPECT_FALSE(game::Menu::main->scr_Finish->activeSelf());
  EXPECT_TRUE(game::Menu::main->scr_Game->activeSelf());
  EXPECT_EQ(Level::current->id, 1);
}

TEST_F(LifecycleTest, TheTutorialHintsShowOnlyUntilLevel1IsFirstFinished) {
  Boot();
  // Four hints under one overlay on the canvas, as the menus lay them out.
  engine::GameObject* overlay = engine::GameObject::Create("Instructions", Globals::canvas->transform());
  auto& hints = game::Menu::main->instructions;
  hints.clear();  // the test's own four, in place of the scene's
  for (int i = 0; i < 4; ++i) hints.emplace_back(engine::GameObject::Create("Hint" + std::to_string(i), overlay->transform()));
  overlay->SetActive(false);

  Load(1);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(hints[0]->activeSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(hints[static_cast<size_t>(i)]->activeSelf()) << i;
  // Hint 3 sits on the Start button, kept under the overlay.
  EXPECT_EQ(hints[3]->transform()->parent(), overlay->transform());
  EXPECT_NEAR(engine::Vector3::Distance(hints[3]->transform()->position(),
                                        game::Menu::main->mBtn_StartGame->transform()->position()),
              0.0f, 0.01f);

  GameController& gc = *GameController::main;
  gc.StartGame();
  EXPECT_FALSE(overlay->activeSelf());
  gc.StopGame();
  EXPECT_TRUE(overlay->activeSelf());
  gc.Finish();
  for (const auto& hint : hints) EXPECT_FALSE(hint->activeSelf());

  // Once level 1 has been finished, its next load shows no tutorial.
  gc.NextLevel();
  Step(Frames(1.5));
  gc.LoadLevelID(1);
  Step(Frames(1.5));
  EXPECT_EQ(Level::current->id, 1);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LifecycleTest, ADesignedEffectorComesBackASecondAfterItWasTaken) {
  WriteFile(ContentCopy() / "levels/test/Designed.json", R"({
    "name": "Level", "components": [{"type": "Level", "id": 4}],
    "children": [
      {"name": "Designed", "components": [{"component": "Effector", "type": "Impulse", "isDefault": true}]},
      {"name": "Hidden", "active": false, "components": [{"component": "Effector", "isDefault": true}]}
    ]})");
  Boot();
  ASSERT_NE(UseLevelFile(4, "levels/test/Designed.json"), nullptr);
  Load(4);
  ASSERT_EQ(Level::current->effectorsDefault.size(), 1u) << "inactive objects are not gathered";
  game::Effector* designed = Level::current->effectorsDefault.front().get();
  designed->isUsed = true;
  designed->pickupTime = engine::Time::time();
  designed->gameObject()->SetActive(false);
  const int frames = StepUntil([designed] { return designed->gameObject()->activeSelf(); }, Frames(2));
  EXPECT_GE(frames, Frames(1.0));
  EXPECT_LE(frames, Frames(1.0) + 2);
  EXPECT_FALSE(designed->isUsed);
}

TEST_F(LifecycleTest, AnEmptyTemplateSlotLeavesThePlayerOnTheMenu) {
  Boot();
  game::Data::main->levels[7] = nullptr;
  engine::LogCapture log;
  GameController::main->LoadLevelID(7);
  Step(Frames(1.5));
  EXPECT_TRUE(log.Contains("level 7 has no template"));
  EXPECT_EQ(Globals::gameState, State::menu);
  EXPECT_FALSE(Level::current);
  EXPECT_FALSE(GameController::main->levelScene);
  EXPECT_FALSE(game::Menu::main->img_Fader->gameObject()->activeSelf());
  EXPECT_EQ(engine::Engine::Get().scenes().sceneCount(), 1);
}

TEST_F(LifecycleTest, ALevelFileWithAWrongFieldLoadsWithANamedError) {
  WriteFile(ContentCopy() / "levels/test/WrongField.json", R"({
    "name": "Level", "components": [{"type": "Level", "id": 6, "effectors": "Impulse"}],
    "children": [{"prefab": "prefabs/Player.json", "name": "Player", "position": [0, 2, 0]}]})");
  WriteFile(ContentCopy() / "levels/test/NotJson.json", "{\"name\": \"Level\", ");
  Boot();
  engine::LogCapture log;
  ASSERT_NE(UseLevelFile(6, "levels/test/WrongField.json"), nullptr);
  EXPECT_TRUE(log.Contains("levels/test/WrongField.json: Level: Level.effectors:")) << [&] {
    std::string all;
    for (const auto& line : log.lines()) all += line.text + "\n";
    return all;
  }();
  Load(6);
  EXPECT_EQ(Level::current->id, 6);

  // A file that is not JSON builds nothing: its slot is empty and the menu stays.
  EXPECT_EQ(UseLevelFile(8, "levels/test/NotJson.json"), nullptr);
  EXPECT_TRUE(log.Contains("levels/test/NotJson.json"));
}

TEST_F(LifecycleTest, LevelIdsOfQuickPlayAndNextLevel) {
  Boot();
  // Every slot filled, so the rules alone decide.
  auto& levels = game::Data::main->levels;
  for (size_t i = 1; i < levels.size(); ++i) levels[i] = levels[1];
  struct Case {
    int progress, last, quick, next;
  };
  const Case cases[] = {
      {0, 0, 1, 1}, {-3, 0, 1, 1}, {3, 7, 4, 8}, {34, 34, 35, 35}, {35, 35, 35, 35}, {35, 10, 11, 11}, {35, 40, 35, 35},
  };
  for (const Case& c : cases) {
    Globals::levelProgress = c.progress;
    Globals::lastFinishedLevel = c.last;
    EXPECT_EQ(GameController::QuickPlayLevelId(), c.quick) << "progress " << c.progress << ", last " << c.last;
    EXPECT_EQ(GameController::NextLevelId(), c.next) << "progress " << c.progress << ", last " << c.last;
  }
  // An empty slot is stepped over: both lead to the next level there is.
  levels[6] = nullptr;
  Globals::levelProgress = 5;
  Globals::lastFinishedLevel = 5;
  EXPECT_EQ(GameController::QuickPlayLevelId(), 7);
  EXPECT_EQ(GameController::NextLevelId(), 7);
  // No level after the last one there is: QuickPlay falls back to level 1, NextLevel to slot 0.
  for (size_t i = 6; i < levels.size(); ++i) levels[i] = nullptr;
  EXPECT_EQ(GameController::QuickPlayLevelId(), 1);
  EXPECT_EQ(GameController::NextLevelId(), 0);
}

TEST_F(LifecycleTest, TheFinishTimeRoundsHalvesToEven) {
  const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {2.49f, 2}, {2.51f, 3}, {61.7f, 62}};
  for (const auto& [seconds, rounded] : cases) EXPECT_EQ(GameController::RoundSeconds(seconds), rounded) << seconds;
}

TEST_F(LifecycleTest, TheFinishTimeCountsFromTheFirstLoadThroughRestarts) {
  Boot();
  Load(1);
  GameController& gc = *GameController::main;
  const float loadedAt = gc.levelStartTime;
  gc.StartGame();
  Step(Frames(0.5));
  gc.StopGame();
  Step(Frames(2.0));
  EXPECT_FLOAT_EQ(gc.levelStartTime, loadedAt);
  engine::LogCapture log;
  gc.Finish();
  const int expected = GameController::RoundSeconds(engine::Time::time() - loadedAt);
  EXPECT_GE(expected, 2);
  EXPECT_TRUE(log.Contains("level_time=" + std::to_string(expected)));
}

}  // namespace
}  // namespace gametest
