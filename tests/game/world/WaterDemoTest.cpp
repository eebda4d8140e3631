// The `--demo water` scene from its real content: it loads without a content error, the ball
// falls in, splash particles fly and the ball comes up floating.

#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "game/ball/Player.h"
#include "game/scenery/Particle.h"
#include "game/world/CameraController.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

class WaterDemoTest : public WorldTest {};

TEST_F(WaterDemoTest, TheBallSplashesInAndFloatsWithoutAContentError) {
  engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
  engine::LogCapture log;
  ASSERT_NE(engine::ContentLoader::LoadScene("scenes/demo_water.json", true), nullptr);
  bool splashed = false, sank = false;
  for (int frame = 0; frame < 240; ++frame) {
    Step();
    splashed = splashed || game::Particle::CountParticlesOfType(game::Particle::Type::WaterSplash) > 0;
    ASSERT_FALSE(game::Player::collection.empty());
    sank = sank || game::Player::collection.front()->barycenter.y < -1.0f;
  }
  for (const engine::LogLine& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_TRUE(splashed);
  EXPECT_TRUE(sank);
  const game::Player* ball = game::Player::collection.front().get();
  EXPECT_TRUE(ball->inWater);
  EXPECT_GT(ball->barycenter.y, -1.0f) << "floating near the surface at y = -0.5";
  EXPECT_EQ(game::CameraController::refractionUsers(), 1);
}

}  // namespace
}  // namespace worldtest
