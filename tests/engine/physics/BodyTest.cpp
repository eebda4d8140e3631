// Bodies and colliders as objects see them: a body settles on a floor and its object follows it;
// moving an object moves its body or its static shapes; a collider joins the nearest body up
// its parents; mass, inertia and angles come out in the units the API promises; bad values are
// reported once and never reach Box2D.

#include <cmath>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, BoxComesToRestOnAFloorAndItsObjectFollows) {
  Floor(0);
  Rigidbody2D* box = Crate("Box", {0.3f, 3});
  Simulate(240);
  Vector3 p = box->transform()->position();
  // Box2D keeps polygons a skin apart, so the rest height is a hair above 0.5.
  EXPECT_NEAR(p.y, 0.5f, 0.03f);
  EXPECT_NEAR(p.x, 0.3f, 1e-3f);
  EXPECT_TRUE(Near(box->position(), {p.x, p.y}, 1e-5f));
  EXPECT_NEAR(box->rotation(), 0.0f, 0.5f);
  EXPECT_LT(box->velocity().magnitude(), 0.01f);
  EXPECT_TRUE(box->IsSleeping());
}

TEST_F(PhysicsTest, MovingTheObjectOrThePositionMovesTheBody) {
  Rigidbody2D* rb = Ball("Ball", {0, 0});
  rb->SetGravityScale(0);
  Simulate(1);

  rb->transform()->SetPosition({4, 2, 1});
  EXPECT_TRUE(Near(rb->position(), {4, 2}, 1e-6f)) << "the body reads where its object was put";
  Simulate(1);
  EXPECT_TRUE(Near(rb->position(), {4, 2}, 1e-4f));

  rb->SetPosition({-1, 3});
  EXPECT_TRUE(Near(rb->transform()->position(), {-1, 3}, 1e-6f)) << "the object follows at once";
  EXPECT_FLOAT_EQ(rb->transform()->position().z, 1.0f) << "depth is kept";
  rb->SetRotation(30);
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 30.0f, 1e-3f);
  Simulate(1);
  EXPECT_TRUE(Near(rb->position(), {-1, 3}, 1e-4f));
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);

  // An angle set on the object, then a position set on the body: both hold.
  rb->transform()->SetEulerAngles({0, 0, 75});
  rb->SetPosition({2, 2});
  Simulate(1);
  EXPECT_NEAR(rb->rotation(), 75.0f, 1e-3f);
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 75.0f, 1e-3f);

  // A body under a parent: moving the parent carries it along.
  GameObject* parent = Spawn("Parent", {0, 0});
  Rigidbody2D* child = Ball("Child", {1, 0});
  child->SetGravityScale(0);
  child->transform()->SetParent(parent->transform(), true);
  Simulate(1);
  parent->transform()->SetPosition({10, 0, 0});
  Simulate(1);
  EXPECT_TRUE(Near(child->position(), {11, 0}, 1e-4f));
}

TEST_F(PhysicsTest, StaticColliderShapesFollowTheirObject) {
  BoxCollider2D* wall = StaticBox("Wall", {0, 0}, {1, 1});
  auto hitAt = [](float x) { return bool(Physics2D::Raycast({x, 5}, {0, -1})); };
  EXPECT_TRUE(hitAt(0));
  wall->transform()->SetPosition({5, 0, 0});
  EXPECT_FALSE(hitAt(0));
  EXPECT_TRUE(hitAt(5));

  // Rotation and scale are baked into the shape.
  wall->transform()->SetLocalScale({4, 1, 1});
  Rect b = wall->bounds();
  EXPECT_NEAR(b.width, 4.0f, 0.05f);
  wall->transform()->SetLocalEulerAngles({0, 0, 90});
  b = wall->bounds();
  EXPECT_NEAR(b.width, 1.0f, 0.05f);
  EXPECT_NEAR(b.height, 4.0f, 0.05f);
}

TEST_F(PhysicsTest, ColliderJoinsTheNearestBodyUpItsParents) {
  Floor(0);
  GameObject* cart = Spawn("Cart", {0, 2});
  auto* rb = cart->AddComponent<Rigidbody2D>();
  GameObject* wheel = Spawn("Wheel", {1, -0.5f}, cart->transform());
  auto* circle = wheel->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);
  GameObject* loose = Spawn("Loose", {5, 2});
  auto* alone = loose->AddComponent<CircleCollider2D>();

  EXPECT_EQ(circle->attachedRigidbody(), rb);
  EXPECT_EQ(alone->attachedRigidbody(), nullptr) << "no body up the chain: static";
  Simulate(1);
  ASSERT_EQ(rb->attachedColliders().size(), 1u);
  EXPECT_TRUE(Near(rb->centerOfMass(), {1, -0.5f}, 1e-4f)) << "the shape sits where the child is";

  // The child's shape carries the cart: it rests on the floor with the wheel's bottom at 0.
  Simulate(240);
  EXPECT_NEAR(wheel->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(loose->transform()->position().y, 2.0f, 1e-6f) << "a static collider never moves";

  // Taking the body away turns the child's collider static; giving one back re-attaches it.
  rb->SetEnabled(false);
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  EXPECT_EQ(circle->shapeCount(), 1);
  rb->SetEnabled(true);
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  Simulate(1);
  EXPECT_EQ(rb->attachedColliders().size(), 1u);
}

TEST_F(PhysicsTest, MassInertiaAndAnglesUseTheApiUnits) {
  Rigidbody2D* box = Crate("Box", {0, 0});
  box->SetGravityScale(0);
  box->SetMass(2);
  Simulate(1);
  EXPECT_FLOAT_EQ(box->mass(), 2.0f);
  EXPECT_NEAR(box->inertia(), 2.0f * (1 + 1) / 12.0f, 1e-3f) << "a unit box's inertia, scaled to its mass";
  box->SetMass(4);
  EXPECT_NEAR(box->inertia(), 4.0f * 2 / 12.0f, 1e-3f);
  box->SetUseAutoMass(true);
  box->GetComponent<BoxCollider2D>()->SetDensity(3);
  Simulate(1);
  EXPECT_NEAR(box->mass(), 3.0f, 1e-4f) << "area 1 times density 3";

  box->SetAngularDrag(0);
  box->SetAngularVelocity(90);
  EXPECT_NEAR(box->angularVelocity(), 90.0f, 1e-3f);
  Simulate(60);
  EXPECT_NEAR(box->rotation(), 90.0f, 0.5f) << "degrees per second, counter-clockwise";
  EXPECT_NEAR(box->transform()->eulerAngles().z, box->rotation(), 0.01f);

  // A torque impulse of I * w gives the angular velocity w (radians inside, degrees outside).
  box->SetAngularVelocity(0);
  box->AddTorque(box->inertia() * 180 * Mathf::Deg2Rad, ForceMode2D::Impulse);
  EXPECT_NEAR(box->angularVelocity(), 180.0f, 0.1f);
}

TEST_F(PhysicsTest, KinematicStaticAndUnsimulatedBodies) {
  Floor(0);
  Rigidbody2D* mover = Crate("Mover", {0, 3});
  mover->SetBodyType(RigidbodyType2D::Kinematic);
  mover->SetVelocity({1, 0});
  Simulate(60);
  EXPECT_TRUE(Near(mover->position(), {1, 3}, 1e-3f)) << "kinematic: moves by its velocity, no gravity";
  mover->SetBodyType(RigidbodyType2D::Dynamic);
  Simulate(120);
  EXPECT_NEAR(mover->position().y, 0.5f, 0.05f) << "dynamic again: falls and lands";

  Rigidbody2D* ghost = Ball("Ghost", {3, 2});
  ghost->SetSimulated(false);
  Simulate(60);
  EXPECT_TRUE(Near(ghost->position(), {3, 2}, 1e-6f)) << "out of the simulation: holds still";
  EXPECT_FALSE(Physics2D::Raycast({3, 5}, {0, -1}).collider == ghost->GetComponent<Collider2D>());
  ghost->SetSimulated(true);
  Simulate(90);
  EXPECT_NEAR(ghost->position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsTest, BadValuesAreReportedOnceAndNeverReachBox2D) {
  LogCapture log;
  Floor(0);
  struct Case {
    const char* object;
    std::function<void(GameObject*)> spoil;
    const char* message;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {"ZeroMass", [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetMass(0); }, "mass must be"},
      {"NegativeMass", [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetMass(-2); }, "mass must be"},
      {"NanVelocity",
       [nan](GameObject* g) {
         g->GetComponent<Rigidbody2D>()->SetVelocity({nan, 0});
       },
       "velocity is not"},
      {"InfForce",
       [](GameObject* g) {
         g->GetComponent<Rigidbody2D>()->AddForce({INFINITY, 0});
       },
       "force is not"},
      {"NanPosition",
       [nan](GameObject* g) {
         g->GetComponent<Rigidbody2D>()->SetPosition({0, nan});
       },
       "position is not"},
      {"ZeroRadius", [](GameObject* g) { g->GetComponent<CircleCollider2D>()->SetRadius(0); }, "radius must be"},
      {"NegativeRadius", [](GameObject* g) { g->GetComponent<CircleCollider2D>()->SetRadius(-1); }, "radius must be"},
      {"FlatBox",
       [](GameObject* g) {
         g->AddComponent<BoxCollider2D>()->SetSize({0, 1});
       },
       "size must be"},
      {"OnePointEdge",
       [](GameObject* g) {
         g->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}});
       },
       "at least 2 points"},
      {"TwoPointPolygon",
       [](GameObject* g) {
         g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
       },
       "at least 3 points"},
      {"BowTie",
       [](GameObject* g) {
         g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1.5f}});
       },
       "cross"},
      {"NanOutline",
       [nan](GameObject* g) {
         g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, nan}, {0, 1}});
       },
       "not a finite number"},
  };
  std::vector<Rigidbody2D*> bodies;
  for (size_t i = 0; i < cases.size(); ++i) {
    Rigidbody2D* rb = Ball(cases[i].object, {static_cast<float>(i) - 6, 2});
    cases[i].spoil(rb->gameObject());
    bodies.push_back(rb);
  }
  Simulate(120);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = cases[i].object;
    int lines = 0;
    for (const auto& line : log.lines())
      if (line.text.rfind(name + ": ", 0) != std::string::npos &&
          line.text.find(cases[i].message) != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, 1) << name << ": reported exactly once, naming the object";
    Vector2 p = bodies[i]->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
  }
  // A ball whose only collider was left out falls through the floor; the others still land.
  EXPECT_LT(bodies[5]->position().y, -1.0f);
  EXPECT_EQ(bodies[5]->GetComponent<CircleCollider2D>()->shapeCount(), 0);
  EXPECT_NEAR(bodies[0]->position().y, 0.25f, 0.05f);
  EXPECT_FLOAT_EQ(bodies[0]->mass(), 1.0f) << "a bad mass keeps the previous one";

  // Fixing the value brings the collider back.
  bodies[5]->GetComponent<CircleCollider2D>()->SetRadius(0.25f);
  EXPECT_EQ(bodies[5]->GetComponent<CircleCollider2D>()->shapeCount(), 1);
}

}  // namespace
}  // namespace physicstest
