// Runs repeat bit for bit: the same level played twice headless with the same input gives the same
// placement of every object of the level scene at every frame. The level is the content's level
// whose stored solution places the most effectors (the fixture Bridge while no content level has
// one), so the pointer drags, the ring, the effectors and their effects are all in the replay.

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "ContentFixture.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "tools/levelcheck/GameRun.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/TransformHash.h"

namespace contenttest {
namespace {

using levelcheck::TransformHash;

constexpr int kFrames = 15 * 60;

// The level scene's hash after each of `frames` frames; 0 on frames without a level scene.
std::vector<uint64_t> PlayAndHash(const levelcheck::RunSetup& setup, int frames) {
  levelcheck::GameRun run(setup);
  std::vector<uint64_t> hashes;
  if (!run.Boot()) return hashes;
  for (int i = 0; i < frames && run.Tick(); ++i) {
    const game::GameController* controller = game::GameController::main.get();
    const engine::Scene* scene = controller ? controller->levelScene.get() : nullptr;
    hashes.push_back(scene && scene->isLoaded() ? TransformHash::Of(*scene) : 0);
  }
  return hashes;
}

levelcheck::RunSetup MostPlacedLevel() {
  levelcheck::RunSetup setup;
  levelcheck::LevelChecker checker({});
  size_t most = 0;
  if (checker.Survey())
    for (const levelcheck::LevelFacts& level : checker.levels())
      if (level.solution.size() > most) {
        most = level.solution.size();
        setup.level = level.slot;
      }
  if (most > 0) return setup;
  setup.contentDir = ContentWithFixtures();
  setup.levelFiles = {"fixtures/Bridge.json"};
  setup.level = 33;
  return setup;
}

class DeterminismTest : public ContentFixture {};

TEST_F(DeterminismTest, ALevelPlayedTwiceMatchesBitForBitAtEveryFrame) {
  const levelcheck::RunSetup setup = MostPlacedLevel();
  const int slot = setup.level;
  ASSERT_GT(slot, 0) << "the content did not start";
  const std::vector<uint64_t> first = PlayAndHash(setup, kFrames);
  engine::Engine::Reset();
  const std::vector<uint64_t> second = PlayAndHash(setup, kFrames);
  ASSERT_EQ(first.size(), static_cast<size_t>(kFrames)) << "level " << slot << ": the first run ended early";
  ASSERT_EQ(second.size(), first.size()) << "level " << slot << ": the second run ended early";
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "level " << slot << ": the runs part at frame " << i;
  // The replay is only worth something if the level was there and things moved in it.
  const std::set<uint64_t> distinct(first.begin(), first.end());
  EXPECT_GT(distinct.size(), 100u) << "level " << slot << ": hardly anything moved";
}

// The checker draws only a few frames of a run; the game draws every one. Drawing must change
// nothing the game does, or the checker would prove another game.
TEST_F(DeterminismTest, DrawingEveryFrameChangesNothing) {
  levelcheck::RunSetup setup = MostPlacedLevel();
  ASSERT_GT(setup.level, 0) << "the content did not start";
  const int frames = 6 * 60;
  const std::vector<uint64_t> thinned = PlayAndHash(setup, frames);
  engine::Engine::Reset();
  setup.drawEveryFrame = true;
  const std::vector<uint64_t> drawn = PlayAndHash(setup, frames);
  ASSERT_EQ(thinned.size(), static_cast<size_t>(frames));
  ASSERT_EQ(drawn.size(), thinned.size());
  for (size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], thinned[i]) << "level " << setup.level << ": frame " << i;
}

// A headless run draws only its screenshot's frame; that picture is the one a run drawing every
// frame takes (nothing it shows is built up by the frames before).
TEST_F(DeterminismTest, AHeadlessScreenshotIsTheSameWithOrWithoutTheFramesBefore) {
  const levelcheck::RunSetup setup = MostPlacedLevel();
  ASSERT_GT(setup.level, 0) << "the content did not start";
  const levelcheck::TempFolder folder("wobble_screenshot_test_");
  auto shoot = [&](bool everyFrame) {
    engine::Engine::Reset();
    engine::CommandLineOptions o;
    o.headless = true;
    o.level = setup.level;
    o.autoplay = true;
    o.frames = 4 * 60;
    o.contentDir = setup.contentDir;
    o.drawEveryFrame = everyFrame;
    o.dataDir = (folder.path() / (everyFrame ? "every" : "last")).string();
    o.screenshot = (folder.path() / (everyFrame ? "every.png" : "last.png")).string();
    engine::Application app(o, &game::RegisterGameTypes);
    app.Run();
    return engine::Texture::Load(o.screenshot);
  };
  const auto last = shoot(false), every = shoot(true);
  ASSERT_TRUE(last && every);
  ASSERT_EQ(last->width(), every->width());
  ASSERT_EQ(last->height(), every->height());
  int differing = 0;
  for (int y = 0; y < last->height(); ++y)
    for (int x = 0; x < last->width(); ++x) differing += !(last->GetPixel(x, y) == every->GetPixel(x, y));
  EXPECT_EQ(differing, 0) << "level " << setup.level;
}

// A replay that parts by one bit in one object is caught.
TEST_F(DeterminismTest, TheHashSeesOneBitOfAnyPositionAngleOrScale) {
  using Change = std::function<void(engine::Transform&)>;
  auto nudge = [](float v) { return std::nextafter(v, 2.0f * v + 1.0f); };
  const std::vector<Change> changes = {
      [&](engine::Transform& t) { t.SetLocalPosition({nudge(0.5f), -1.25f, 0}); },
      [&](engine::Transform& t) { t.SetLocalEulerAngles({0, 0, nudge(30.0f)}); },
      [&](engine::Transform& t) { t.SetLocalScale({1, nudge(2.0f), 1}); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    engine::Engine::Reset();
    engine::Scene* scene = engine::Engine::Get().scenes().CreateScene("Hashed");
    engine::Engine::Get().scenes().SetActiveScene(scene);
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* child = engine::GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({0.5f, -1.25f, 0});
    child->transform()->SetLocalEulerAngles({0, 0, 30.0f});
    child->transform()->SetLocalScale({1, 2.0f, 1});
    const uint64_t before = TransformHash::Of(*scene);
    changes[i](*child->transform());
    EXPECT_NE(TransformHash::Of(*scene), before) << "change " << i;
  }
}

}  // namespace
}  // namespace contenttest
