// Joints in real worlds: a rope only limits the distance, a spring pulls to its distance at its
// frequency whatever the masses, a motorised hinge turns at its speed and stops at its limits,
// settings change while the joint lives, and broken joints are reported and left out.

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

class JointTest : public PhysicsTest {
 protected:
  /// Period of the x oscillation of `rb` around `centre`, from the times it crosses it.
  float MeasurePeriod(Rigidbody2D* rb, float centre, int steps) {
    std::vector<float> crossings;
    float last = rb->position().x - centre;
    for (int i = 1; i <= steps; ++i) {
      Simulate(1);
      float now = rb->position().x - centre;
      if ((last < 0) != (now < 0)) crossings.push_back((i - now / (now - last)) * kDt);
      last = now;
    }
    if (crossings.size() < 3) return 0;
    return 2 * (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
  }
};

TEST_F(JointTest, RopeNeverStretchesPastItsLength) {
  const Vector2 pin{0, 5};
  Rigidbody2D* weight = Ball("Weight", {2, 5});
  auto* rope = weight->gameObject()->AddComponent<DistanceJoint2D>();
  rope->SetAutoConfigureConnectedAnchor(false);
  rope->SetConnectedAnchor(pin);  // no connected body: a point of the world
  rope->SetAutoConfigureDistance(false);
  rope->SetDistance(2);
  rope->SetMaxDistanceOnly(true);
  weight->SetVelocity({-4, 6});  // thrown up and in: the rope goes slack, then catches it
  float longest = 0, shortest = 10;
  for (int i = 0; i < 300; ++i) {
    Simulate(1);
    float d = Vector2::Distance(weight->position(), pin);
    longest = std::max(longest, d);
    shortest = std::min(shortest, d);
  }
  EXPECT_LE(longest, 2.0f + 0.01f);
  EXPECT_LT(shortest, 1.5f) << "a rope, not a rod: it lets the weight come closer";
  EXPECT_TRUE(rope->isBuilt());
}

TEST_F(JointTest, SpringPullsTwoBodiesToItsDistance) {
  Rigidbody2D* a = Ball("A", {0, 0});
  Rigidbody2D* b = Ball("B", {3, 0});
  for (Rigidbody2D* rb : {a, b}) rb->SetGravityScale(0);
  auto* spring = a->gameObject()->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(b);
  spring->SetAutoConfigureDistance(false);
  spring->SetDistance(1);
  spring->SetFrequency(2);
  spring->SetDampingRatio(1);
  Simulate(180);
  EXPECT_NEAR(Vector2::Distance(a->position(), b->position()), 1.0f, 0.02f);
  EXPECT_NEAR((a->position() + b->position()).x / 2, 1.5f, 1e-3f) << "equal masses meet in the middle";
}

TEST_F(JointTest, SpringKeepsItsFrequencyWhenAMassChanges) {
  for (float mass : {1.0f, 6.0f}) {
    SCOPED_TRACE(mass);
    Engine::Reset();
    scene = Engine::Get().scenes().CreateScene("Main");
    Rigidbody2D* rb = Ball("Weight", {1, 0});
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    auto* spring = rb->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({0, 0});
    spring->SetAutoConfigureDistance(false);
    spring->SetDistance(0.005f);
    spring->SetFrequency(1);
    spring->SetDampingRatio(0);
    Simulate(1);
    rb->SetMass(mass);  // after the spring is built: its stiffness must follow
    EXPECT_NEAR(MeasurePeriod(rb, 0, 240), 1.0f, 0.05f);
  }
}

TEST_F(JointTest, RigidSpringAndRodHoldTheirDistance) {
  Rigidbody2D* weight = Ball("Weight", {1, 0});
  auto* spring = weight->gameObject()->AddComponent<SpringJoint2D>();  // to the world at the origin
  spring->SetConnectedAnchor({0, 0});
  spring->SetFrequency(0);
  Rigidbody2D* other = Ball("Other", {4, 0});
  auto* rod = other->gameObject()->AddComponent<DistanceJoint2D>();  // auto anchor and distance
  Simulate(1);
  EXPECT_NEAR(spring->distance(), 1.0f, 1e-4f) << "measured when built";
  EXPECT_NEAR(rod->distance(), 0.0f, 0.01f) << "auto anchor: the world point under the anchor";
  spring->SetAutoConfigureDistance(false);
  Simulate(120);
  EXPECT_NEAR(Vector2::Distance(weight->position(), {0, 0}), 1.0f, 0.01f) << "a pendulum on a rigid spring";
  EXPECT_NEAR(spring->distance(), 1.0f, 1e-4f) << "switching auto off keeps the distance";
  EXPECT_TRUE(Near(other->position(), {4, 0}, 0.02f)) << "a zero-length rod pins it";
}

TEST_F(JointTest, MotorisedHingeTurnsAtItsSpeed) {
  for (float speed : {90.0f, -45.0f}) {
    SCOPED_TRACE(speed);
    Engine::Reset();
    scene = Engine::Get().scenes().CreateScene("Main");
    Rigidbody2D* wheel = Crate("Wheel", {2, 1});
    auto* hinge = wheel->gameObject()->AddComponent<HingeJoint2D>();  // pinned to the world at its centre
    hinge->SetMotor({speed, 1000});
    hinge->SetUseMotor(true);
    Simulate(120);
    EXPECT_NEAR(hinge->jointSpeed(), speed, 0.5f);
    EXPECT_NEAR(wheel->angularVelocity(), speed, 0.5f);
    EXPECT_NEAR(wheel->rotation(), speed * 2, 2.0f) << "two seconds at speed";
    EXPECT_NEAR(hinge->jointAngle(), wheel->rotation(), 1e-3f);
    EXPECT_TRUE(Near(wheel->position(), {2, 1}, 0.01f));
  }
}

TEST_F(JointTest, HingeLimitsStopTheSwing) {
  // A bar hinged at its left end falls under gravity until the limit holds it.
  Rigidbody2D* bar = Crate("Bar", {1, 0}, {2, 0.2f});
  auto* hinge = bar->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1, 0});
  hinge->SetLimits({-30, 10});
  hinge->SetUseLimits(true);
  Simulate(180);
  EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.0f);
  EXPECT_TRUE(Near(bar->position(), {std::cos(-30 * Mathf::Deg2Rad), std::sin(-30 * Mathf::Deg2Rad)}, 0.02f));
}

TEST_F(JointTest, AnchorsAndConnectedBodyChangeWhileTheJointLives) {
  Rigidbody2D* hub = Ball("Hub", {0, 0});
  hub->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* other = Ball("OtherHub", {10, 0});
  other->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* rider = Ball("Rider", {1, 0});
  rider->SetGravityScale(0);
  auto* spring = rider->gameObject()->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(hub);
  spring->SetConnectedAnchor({1, 0});
  spring->SetAutoConfigureDistance(false);
  spring->SetDistance(0.005f);
  spring->SetFrequency(3);
  spring->SetDampingRatio(1);
  Simulate(60);
  EXPECT_TRUE(Near(rider->position(), {1, 0}, 0.02f));

  spring->SetConnectedAnchor({0, 2});  // the rest point moves; the joint stays
  Simulate(120);
  EXPECT_TRUE(Near(rider->position(), {0, 2}, 0.02f));

  spring->SetConnectedBody(other);  // rebuilt on the other hub, same connected anchor
  Simulate(180);
  EXPECT_TRUE(Near(rider->position(), {10, 2}, 0.05f));
}

TEST_F(JointTest, BrokenJointsAreReportedOnceAndLeftOut) {
  LogCapture log;
  Scene* elsewhere = Engine::Get().scenes().CreateScene("Elsewhere");

  GameObject* bodiless = Spawn("Bodiless", {0, 0});
  auto* noBody = bodiless->AddComponent<HingeJoint2D>();

  Rigidbody2D* a = Ball("A", {2, 0});
  Rigidbody2D* gone = Ball("Gone", {3, 0});
  auto* toGone = a->gameObject()->AddComponent<SpringJoint2D>();
  toGone->SetConnectedBody(gone);
  Object::DestroyImmediate(gone->gameObject());

  Rigidbody2D* b = Ball("B", {4, 0});
  Engine::Get().scenes().SetActiveScene(elsewhere);
  Rigidbody2D* far = Ball("Far", {5, 0});
  Engine::Get().scenes().SetActiveScene(scene);
  auto* toFar = b->gameObject()->AddComponent<DistanceJoint2D>();
  toFar->SetConnectedBody(far);

  Simulate(30);
  EXPECT_FALSE(noBody->isBuilt());
  EXPECT_FALSE(toGone->isBuilt());
  EXPECT_FALSE(toFar->isBuilt());
  EXPECT_EQ(log.Count("Bodiless: HingeJoint2D: needs a Rigidbody2D"), 1);
  EXPECT_EQ(log.Count("A: SpringJoint2D: its connected body is missing"), 1);
  EXPECT_EQ(log.Count("B: DistanceJoint2D: its connected body 'Far' is in another world"), 1);
  EXPECT_LT(a->position().y, -1.0f) << "the world goes on";
}

}  // namespace
}  // namespace physicstest
