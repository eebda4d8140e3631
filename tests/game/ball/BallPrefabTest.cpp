// The ball as levels get it: copied from content/prefabs/Player.json into a level scene, dropped
// onto a static box. It loads without a content error, keeps its shape while placing, then falls,
// squashes, bounces back up and comes to rest round.

#include <algorithm>

#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Instantiate.h"
#include "game/ball/PlayerSkin.h"
#include "tests/game/ball/BallFixture.h"

namespace balltest {
namespace {

// Loads the ball prefab as a template, instantiates it above a static box and follows the copy
// from placing to rest. The copy needs one step before its nodes and its entry in
// Player::collection can be checked, and it hangs in place until Activate. From then on the test
// tracks the barycenter height, which for an undeformed ball lying on the box equals the radius,
// 0.4.
class BallPrefabTest : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    engine::AssetDatabase::Get().SetContentRoot(WOBBLE_CONTENT_DIR);
  }
};

TEST_F(BallPrefabTest, PrefabBallFallsOntoABoxBouncesAndStaysRound) {
  engine::GameObject* prefab = nullptr;
  {
    // The capture lives only in this block, so just the lines logged by the load count as
    // failures.
    engine::LogCapture log;
    prefab = engine::ContentLoader::LoadPrefab("prefabs/Player.json");
    ASSERT_NE(prefab, nullptr);
    for (const auto& line : log.lines()) ADD_FAILURE() << "content error: " << line.text;
  }
  const Player* templateBall = prefab->GetComponent<Player>();
  ASSERT_NE(templateBall, nullptr);
  EXPECT_TRUE(Player::collection.empty()) << "a template never wakes";
  EXPECT_TRUE(templateBall->playerSkin);
  EXPECT_TRUE(templateBall->glowMesh);
  EXPECT_TRUE(templateBall->material);

  // Centred at -0.5 with height 1, the box has its top at y = 0, so heights below read directly as
  // distance from the floor.
  Box({0, -0.5f}, {8, 1});
  engine::GameObject* go = engine::Instantiate(prefab, Vector3(0, 2.4f, 0), 0.0f);
  Player* ball = go->GetComponent<Player>();
  ASSERT_NE(ball, nullptr);
  Step();
  ASSERT_EQ(Player::collection.size(), 1u);
  EXPECT_EQ(Player::collection[0].get(), ball);
  ASSERT_EQ(ball->list_FrameElements.size(), 10u);
  EXPECT_EQ(ball->skin.get(), go->GetComponent<game::PlayerSkin>()) << "the prefab's own skin drawer";
  EXPECT_TRUE(ball->playerSkin && ball->playerSkin->transform()->IsChildOf(go->transform()))
      << "the copy's references point into the copy";
  Step(30);
  EXPECT_LT(Roundness(ball, 0.4f), 1e-3f) << "held in its rest shape while placing";
  EXPECT_NEAR(ball->barycenter.y, 2.4f, 1e-3f);

  ball->Activate();
  // Both start beyond the outcome they look for, so the first sample replaces the 10, and a ball
  // that never rises leaves afterLanding at 0.
  float lowest = 10, afterLanding = 0;
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    const float y = ball->barycenter.y;
    lowest = std::min(lowest, y);
    // Stays set once true, so the peak covers only heights after the first rebound and not the
    // drop from 2.4.
    if (!landed && ball->velocity.y > 0.5f) landed = true;  // on the way back up
    if (landed) afterLanding = std::max(afterLanding, y);
  }
  EXPECT_TRUE(landed) << "it bounced";
  // A round ball touching the box has its centre at 0.4; anything lower means the ring was
  // compressed.
  EXPECT_LT(lowest, 0.4f) << "squashed on impact";
  EXPECT_GT(lowest, 0.15f) << "never through the box";
  EXPECT_GT(afterLanding, lowest + 0.1f) << "thrown back up";
  Step(300);
  EXPECT_NEAR(ball->barycenter.y, 0.4f, 0.06f) << "at rest on the box";
  // The limit is a share of the radius: 0.08 * 0.4 lets the worst node be 0.032 off.
  EXPECT_LT(Roundness(ball, 0.4f), 0.08f) << "and round again";
}

}  // namespace
}  // namespace balltest
