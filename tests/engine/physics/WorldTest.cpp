// Worlds: one per scene, never meeting; stepped by the frame loop only when the scene asks for
// it; objects moved between scenes take their bodies along. Shapes: a concave outline holds a
// ball in its notch, a rewritten outline rebuilds, and a shared material changes everywhere.

#include <cmath>
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, TwoWorldsOverlapWithoutTouching) {
  Scene* level = Engine::Get().scenes().CreateScene("Level");
  scene->autoSimulation = true;  // the main scene steps itself; the level only on Simulate

  Rigidbody2D* mainBox = Crate("MainBox", {0, 0});
  ContactProbe* atMain = Probe(mainBox);
  Engine::Get().scenes().SetActiveScene(level);
  Rigidbody2D* levelBox = Crate("LevelBox", {0.2f, 0});
  ContactProbe* atLevel = Probe(levelBox);
  ASSERT_NE(world(scene), world(level));
  ASSERT_EQ(levelBox->world(), world(level));

  Engine::Get().Step(30);
  EXPECT_LT(mainBox->position().y, -1.0f) << "stepped by the frame loop";
  EXPECT_TRUE(Near(levelBox->position(), {0.2f, 0}, 1e-6f)) << "waits for Simulate";
  Simulate(30, level);
  // They fell the same way through the same place and never pushed each other.
  EXPECT_NEAR(levelBox->position().y, mainBox->position().y, 1e-4f);
  EXPECT_NEAR(levelBox->position().x, 0.2f, 1e-5f);
  EXPECT_NEAR(mainBox->position().x, 0.0f, 1e-5f);
  EXPECT_EQ(atMain->collisionEnter + atLevel->collisionEnter, 0);
  EXPECT_EQ(world(scene)->touchingPairCount() + world(level)->touchingPairCount(), 0);
}

TEST_F(PhysicsTest, ObjectMovedToAnotherSceneTakesItsBodiesAlong) {
  Scene* level = Engine::Get().scenes().CreateScene("Level");
  GameObject* ball = Spawn("Ball", {0, 3});
  auto* hub = ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  GameObject* node = Spawn("Node", {1, 0}, ball->transform());
  auto* nodeBody = node->AddComponent<Rigidbody2D>();
  node->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* spring = node->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(hub);
  spring->SetFrequency(5);
  spring->SetDampingRatio(1);
  Simulate(1);
  nodeBody->SetVelocity({0, -2});
  ASSERT_EQ(world(scene)->bodyCount(), 2);
  ASSERT_TRUE(spring->isBuilt());

  Engine::Get().scenes().MoveGameObjectToScene(ball, level);
  Engine::Get().scenes().SetActiveScene(level);
  Floor(0);
  EXPECT_EQ(world(scene)->bodyCount(), 0);
  EXPECT_EQ(world(scene)->colliderCount(), 0);
  EXPECT_EQ(world(level)->bodyCount(), 2);
  EXPECT_EQ(nodeBody->world(), world(level));
  EXPECT_TRUE(Near(nodeBody->velocity(), {0, -2}, 1e-5f)) << "the body keeps its motion";
  EXPECT_TRUE(spring->isBuilt()) << "the joint is rebuilt in the new world";
  Simulate(180, level);
  EXPECT_NEAR(node->transform()->position().y, 0.25f, 0.05f) << "it lands on the new scene's floor";
}

TEST_F(PhysicsTest, ConcaveOutlineHoldsABallInItsNotch) {
  GameObject* cup = Spawn("Cup", {0, 0});
  auto* outline = cup->AddComponent<PolygonCollider2D>();
  // A U: the notch is 2 wide and 1.5 deep.
  outline->SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}});
  EXPECT_GE(outline->shapeCount(), 2) << "a concave outline is several convex pieces";
  Rigidbody2D* ball = Ball("Ball", {0, 1.5f}, 0.3f);
  ball->SetVelocity({4, 0});  // bounces off the inner walls
  Simulate(240);
  Vector2 p = ball->position();
  EXPECT_GT(p.x, -1.0f);
  EXPECT_LT(p.x, 1.0f);
  EXPECT_NEAR(p.y, 0.8f, 0.05f) << "resting on the notch's floor, not on the hull's top";
}

TEST_F(PhysicsTest, PolygonPathCanBeReadAndRewritten) {
  GameObject* rock = Spawn("Rock", {0, 0});
  auto* outline = rock->AddComponent<PolygonCollider2D>();
  const std::vector<Vector2> low = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}};
  outline->SetPath(0, low);
  EXPECT_EQ(outline->GetPath(0), low);
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}).point.y, 1.0f, 0.02f);
  outline->SetPath(0, {{-1, 0}, {1, 0}, {1, 3}, {-1, 3}});
  EXPECT_NEAR(Physics2D::Raycast({0, 5}, {0, -1}).point.y, 3.0f, 0.02f);
  outline->SetPath(1, {{4, 0}, {5, 0}, {4.5f, 1}});
  EXPECT_EQ(outline->pathCount(), 2);
  EXPECT_TRUE(Physics2D::Raycast({4.5f, 5}, {0, -1}));
}

TEST_F(PhysicsTest, RewritingOnePathRebuildsItOnTheSameBodyAndABadOneLeavesTheColliderOut) {
  GameObject* crate = Spawn("Crate", {0, 0});
  Rigidbody2D* body = crate->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetUseAutoMass(true);
  auto* outline = crate->AddComponent<PolygonCollider2D>();
  outline->SetPath(0, {{-1, 0}, {0, 0}, {0, 1}, {-1, 1}});
  outline->SetPath(1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Simulate(1);
  EXPECT_NEAR(body->mass(), 2.0f, 0.05f);
  // The second square grows to a 1 x 2 box: its shapes change, the mass follows, the first stays.
  outline->SetPath(1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}});
  Simulate(1);
  EXPECT_EQ(outline->shapeCount(), 2);
  EXPECT_NEAR(body->mass(), 3.0f, 0.05f);
  EXPECT_NEAR(Physics2D::Raycast({0.5f, 5}, {0, -1}).point.y, 2.0f, 0.02f);
  EXPECT_NEAR(Physics2D::Raycast({-0.5f, 5}, {0, -1}).point.y, 1.0f, 0.02f);

  // A path rewritten in the step the object is scaled is rebuilt with the new scale, as is the rest.
  GameObject* rock = Spawn("Rock", {5, 0});
  auto* rockOutline = rock->AddComponent<PolygonCollider2D>();
  rockOutline->SetPath(0, {{-0.5f, 0}, {0, 0}, {0, 1}, {-0.5f, 1}});
  rockOutline->SetPath(1, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}});
  Simulate(1);
  rockOutline->SetPath(1, {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});
  rock->transform()->SetLocalScale({2, 2, 1});
  EXPECT_NEAR(Physics2D::Raycast({5.5f, 5}, {0, -1}).point.y, 1.0f, 0.02f);
  EXPECT_NEAR(Physics2D::Raycast({4.5f, 5}, {0, -1}).point.y, 2.0f, 0.02f);

  // A crossing outline in one path: the whole collider is left out, once said; mended, it is back.
  LogCapture log;
  outline->SetPath(0, {{-1, 0}, {0, 1}, {0, 0}, {-1, 1}});
  Simulate(1);
  EXPECT_EQ(outline->shapeCount(), 0);
  EXPECT_EQ(log.Count("Crate: PolygonCollider2D: path 0 "), 1);
  outline->SetPath(0, {{-1, 0}, {0, 0}, {0, 1}, {-1, 1}});
  Simulate(1);
  EXPECT_EQ(outline->shapeCount(), 2);
  EXPECT_NEAR(body->mass(), 3.0f, 0.05f);
}

TEST_F(PhysicsTest, SharedMaterialChangesEveryColliderAtOnce) {
  auto slippery = std::make_shared<PhysicsMaterial2D>("Ice", 0.0f);
  BoxCollider2D* floor = Floor(0);
  floor->SetSharedMaterial(slippery);
  Rigidbody2D* a = Crate("A", {0, 0.5f});
  Rigidbody2D* b = Crate("B", {5, 0.5f});
  for (Rigidbody2D* rb : {a, b}) {
    rb->GetComponent<Collider2D>()->SetSharedMaterial(slippery);
    rb->SetVelocity({2, 0});
  }
  Simulate(30);
  EXPECT_NEAR(a->velocity().x, 2.0f, 0.01f) << "no friction on ice";
  slippery->SetFriction(1.0f);  // while sliding: the touching contacts change too
  EXPECT_FLOAT_EQ(b->GetComponent<Collider2D>()->friction(), 1.0f);
  Simulate(60);
  EXPECT_LT(a->velocity().magnitude(), 0.01f);
  EXPECT_LT(b->velocity().magnitude(), 0.01f);
}

}  // namespace
}  // namespace physicstest
