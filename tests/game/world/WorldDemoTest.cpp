// The demo scenes load their level over the real main scene, start the run by themselves with
// nothing placed, and show their mechanic: the ball comes out of the high portal, the paddle's
// motor turns it, the grass bends, a barrel knocks.

#include <cmath>
#include <functional>
#include <string>

#include "engine/app/DemoRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/Sound.h"
#include "game/ball/Player.h"
#include "game/core/Level.h"
#include "game/scenery/GrassProcedural.h"
#include "game/world/HingeStone.h"
#include "game/world/Portal.h"
#include "game/world/WorldDemo.h"
#include "tests/game/support/HeadlessGame.h"

namespace worldtest {
namespace {

using gamesupport::Frames;

class WorldDemoTest : public gamesupport::HeadlessGame {
 protected:
  WorldDemoTest() : HeadlessGame("worlddemo", WOBBLE_CONTENT_DIR) {}
};

// False while no level or first player exists yet, so StepUntil can poll this from the first
// frame. Only the portal named PortalOut counts, and the ball has to be within 0.8 units of it.
bool BallNearExitPortal() {
  const game::Level* level = game::Level::current.get();
  if (!level || game::Player::collection.empty() || !game::Player::collection[0]) return false;
  for (game::Portal* portal : level->gameObject()->GetComponentsInChildren<game::Portal>(false))
    if (portal->gameObject()->name == "PortalOut" &&
        engine::Vector3::Distance(game::Player::collection[0]->barycenter, portal->transform()->position()) < 0.8f)
      return true;
  return false;
}

// Takes the first hinge stone alone. The absolute value lets the paddle turn either way: -130
// counts just as 130 does.
bool PaddleTurnedFar() {
  const game::Level* level = game::Level::current.get();
  if (!level || level->hingeStones.empty() || !level->hingeStones[0]) return false;
  return std::fabs(level->hingeStones[0]->rb->rotation()) > 120;
}

// One blade bent sideways by more than 0.05 is enough, to the left or to the right; the y part of
// a bend is not looked at.
bool GrassBent() {
  const game::Level* level = game::Level::current.get();
  if (!level) return false;
  for (const game::GrassProcedural* grass : level->gameObject()->GetComponentsInChildren<game::GrassProcedural>(false))
    for (engine::Vector2 bend : grass->bends())
      if (std::fabs(bend.x) > 0.05f) return true;
  return false;
}

// rfind with position 0 can match at the start of the name only, so the same words further along
// do not count.
bool BarrelKnocked() {
  for (const auto& sound : game::Sound::soundCollection)
    if (sound && sound->gameObject()->name.rfind("linear enter: ", 0) == 0) return true;
  return false;
}

TEST_F(WorldDemoTest, EachDemoDropsTheBallInAndShowsItsMechanic) {
  const struct {
    const char* demo;
    bool (*shown)();
  } cases[] = {{"portals", &BallNearExitPortal}, {"hinge", &PaddleTurnedFar}, {"grass", &GrassBent}, {"props", &BarrelKnocked}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demo);
    // The predicates read static state (Level::current, Player::collection,
    // Sound::soundCollection), so each case starts with a restart instead of running on after the
    // previous demo.
    Restart();
    game::WorldDemo::RegisterDemos();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    engine::Scene* main = scenes.CreateScene("Main");
    main->autoSimulation = true;
    scenes.SetActiveScene(main);
    const engine::DemoRegistry::Builder* build = engine::DemoRegistry::Find(c.demo);
    ASSERT_NE(build, nullptr);
    // The capture begins after the scene is set up, so the check below covers the lines logged
    // from the demo's build onwards.
    engine::LogCapture log;
    (*build)();
    // A negative result means the wait ran out. The start is an ASSERT because the mechanic cannot
    // be judged without a running game; the mechanic is an EXPECT, so the log lines are still
    // reported when it fails.
    ASSERT_GE(StepUntil([] { return game::Globals::gameState == game::State::gameStarted; }, Frames(4)), 0);
    EXPECT_GE(StepUntil(c.shown, Frames(8)), 0);
    // Warnings fail the test as well as errors.
    for (const auto& line : log.lines())
      if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
  }
}

}  // namespace
}  // namespace worldtest
