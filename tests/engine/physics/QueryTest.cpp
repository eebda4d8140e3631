// Layers and queries: the 32 x 32 layer matrix and ignored pairs decide who collides; ray casts
// and overlap tests see only the layers of their mask; the settings go back to their defaults
// on Engine::Reset.

#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, LayerMatrixDecidesWhoCollides) {
  struct Case {
    int ballLayer, floorLayer;
    bool ignored, lands;
  };
  // The pair 6 and 8 runs both ignored and not, so the rule alone decides the result. The last
  // case ignores the highest layer, 31, against itself.
  const Case cases[] = {{0, 0, false, true}, {6, 8, true, false}, {6, 8, false, true}, {31, 31, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ballLayer) + " on " + std::to_string(c.floorLayer));
    // Drops the rule set by the previous case; `scene` then has to be assigned anew.
    Engine::Reset();
    scene = Engine::Get().scenes().CreateScene("Main");
    if (c.ignored) Physics2D::IgnoreLayerCollision(c.ballLayer, c.floorLayer);
    // Asks with the two layers swapped from the order in which the rule was set.
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.floorLayer, c.ballLayer), c.ignored) << "symmetric";
    Floor(0, c.floorLayer);
    Rigidbody2D* ball = Ball("Ball", {0, 1}, 0.25f, c.ballLayer);
    Simulate(90);
    // The sign is enough: in 1.5 s of free fall the ball would drop about 11 units, while one that
    // lands stays at about 0.25.
    EXPECT_EQ(ball->position().y > 0, c.lands);
  }
  // Changes a layer rule and the gravity so that the reset below has something to undo.
  Physics2D::IgnoreLayerCollision(3, 5);
  Physics2D::SetGravity({0, 2});
  EXPECT_TRUE(Near(world()->gravity(), {0, 2}, 1e-6f)) << "live worlds follow the project's gravity";
  Engine::Reset();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 5)) << "a reset restores the project defaults";
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(3), Physics2D::AllLayers);
  EXPECT_TRUE(Near(Physics2D::gravity(), {0, -9.81f}, 1e-6f));
}

TEST_F(PhysicsTest, LayerRuleChangedWhileTouchingTakesEffect) {
  Floor(0);
  // Starts at its resting height, touching the floor from the outset.
  Rigidbody2D* ball = Ball("Ball", {0, 0.25f}, 0.25f, 6);
  Simulate(30);
  // The rule must change during a live contact, so the test stops here if the ball is not resting.
  ASSERT_NEAR(ball->position().y, 0.25f, 0.02f);
  // The flag says whether the layers collide, the opposite sense of IgnoreLayerCollision.
  Physics2D::SetLayerCollision(6, 0, false);
  Simulate(60);
  EXPECT_LT(ball->position().y, -1.0f) << "the resting contact was refiltered away";
}

TEST_F(PhysicsTest, IgnoredPairPassesThroughWhileOthersCollide) {
  BoxCollider2D* floor = Floor(0);
  Rigidbody2D* ghost = Ball("Ghost", {-1, 1});
  Rigidbody2D* solid = Ball("Solid", {1, 1});
  auto* ghostCollider = ghost->GetComponent<Collider2D>();
  Physics2D::IgnoreCollision(ghostCollider, floor);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor, ghostCollider));
  Simulate(60);
  // One second of free fall takes it from 1 to about -3.9, well past the floor.
  EXPECT_LT(ghost->position().y, -1.0f);
  EXPECT_NEAR(solid->position().y, 0.25f, 0.02f);

  // Lifting the ignore (named the other way round) lets the ghost land.
  ghost->SetPosition({-1, 1});
  // The body still has the speed of its first fall, nearly 10 units per second, which moving it
  // does not clear.
  ghost->SetVelocity({0, 0});
  Physics2D::IgnoreCollision(floor, ghostCollider, false);
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(ghostCollider, floor));
  Simulate(60);
  EXPECT_NEAR(ghost->position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, RaycastSeesOnlyTheLayersOfItsMask) {
  // The face towards the origin is at x = -2.5, and the water's at -0.75, so a ray to the left
  // meets the water first unless the mask or the trigger setting leaves it out.
  BoxCollider2D* wallLeft = StaticBox("WallLeft", {-3, 0}, {1, 4}, 8);
  StaticBox("WallRight", {3, 0}, {1, 4}, 0);
  BoxCollider2D* water = StaticBox("Water", {-1, 0}, {0.5f, 4}, 4);
  water->SetIsTrigger(true);

  RaycastHit2D left = Physics2D::Raycast({0, 0}, {-1, 0}, Mathf::Infinity, 1 << 8);
  // A hit converts to true only when something was struck; stop before its collider and transform
  // are used.
  ASSERT_TRUE(left);
  EXPECT_EQ(left.collider, wallLeft);
  EXPECT_TRUE(Near(left.point, {-2.5f, 0}, 0.02f));
  EXPECT_TRUE(Near(left.normal, {1, 0}, 1e-4f));
  EXPECT_NEAR(left.distance, 2.5f, 0.02f);
  EXPECT_EQ(left.transform(), wallLeft->transform());
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Mathf::Infinity, 1 << 8)) << "the right wall is not on layer 8";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 2.0f, 1 << 8)) << "too short";

  // The length limit is in world units whatever the length of the direction: the water is hit at
  // about 0.75, a fraction of 0.075 of the 10 allowed.
  RaycastHit2D any = Physics2D::Raycast({0, 0}, {-2, 0}, 10.0f);  // direction need not be unit
  EXPECT_EQ(any.collider, water) << "triggers are hit by default";
  EXPECT_NEAR(any.fraction, any.distance / 10.0f, 1e-5f);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {-1, 0}).collider, wallLeft);

  // Starts at the centre of the right wall. There is no surface to take a normal from, so the
  // reverse of the ray's direction is expected.
  RaycastHit2D inside = Physics2D::Raycast({3, 0}, {1, 0});
  EXPECT_EQ(inside.distance, 0.0f) << "starting inside a collider reports it at once";
  EXPECT_TRUE(Near(inside.normal, {-1, 0}, 1e-5f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction, no hit";
}

TEST_F(PhysicsTest, OverlapColliderListsOthersOnTheMaskTriggersIncluded) {
  GameObject* effector = Spawn("Effector", {0, 0});
  // The circle of radius 1 reaches the node (0.8 away with radius 0.25), the wall (top at y =
  // -0.95), the water and the box on layer 2, but not the far box, which starts at x = 4.5. No
  // step is simulated, so the queries must work on freshly built colliders.
  auto* zone = effector->AddComponent<CircleCollider2D>();
  zone->SetRadius(1);
  zone->SetIsTrigger(true);
  Rigidbody2D* node = Ball("Node", {0.8f, 0}, 0.25f, 6);
  node->SetGravityScale(0);
  BoxCollider2D* wall = StaticBox("Wall", {0, -1.2f}, {4, 0.5f}, 8);
  BoxCollider2D* water = StaticBox("Water", {-1, 0}, {1, 1}, 4);
  water->SetIsTrigger(true);
  StaticBox("Skipped", {0, 1}, {1, 1}, 2);
  StaticBox("Far", {5, 0}, {1, 1}, 0);

  // The order of the results is not part of the check, so both lists are sorted by address before
  // they are compared.
  auto sorted = [](std::vector<Collider2D*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // All layers except 2, the one that "Skipped" is on.
  const int mask = ~(1 << 2);
  // The water, the only trigger listed, comes last so that pop_back below leaves just the solid
  // colliders. The zone itself is not expected.
  std::vector<Collider2D*> expect = {node->GetComponent<Collider2D>(), wall, water};
  EXPECT_EQ(sorted(Physics2D::OverlapCollider(zone, mask)), sorted(expect));
  expect.pop_back();
  EXPECT_EQ(sorted(Physics2D::OverlapCollider(zone, mask, false)), sorted(expect)) << "without triggers";
  EXPECT_EQ(Physics2D::OverlapCollider(zone, 1 << 6), std::vector<Collider2D*>{node->GetComponent<Collider2D>()});
}

}  // namespace
}  // namespace physicstest
