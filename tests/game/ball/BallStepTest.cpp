// The ball's own physics step: its clock, the smoothed velocity, the squeeze vector, the spin
// torque's gates, the bounce (only on a rebound, once per contact, none without a contact
// point) and the node contact records filled by real contacts.

#include <cmath>

#include "game/toolkit/Ease.h"
#include "tests/game/ball/BallFixture.h"

namespace balltest {
namespace {

using engine::ContactPoint2D;

TEST_F(BallTest, ClockCountsRoundedStepsFromCreationWhileNothingMoves) {
  Player* ball = Ball({0, 2});
  const Vector2 rest = Body(ball, 0)->position();
  float expected = Player::RoundDec(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Access::fixedTime(*ball), expected);
  for (int i = 0; i < 120; ++i) {
    Step();
    expected = Player::RoundDec(expected + 1.0f / 60.0f);
  }
  EXPECT_EQ(Access::fixedFrame(*ball), 121);
  EXPECT_FLOAT_EQ(Access::fixedTime(*ball), expected);
  EXPECT_NEAR(expected, 121 * 0.017f, 1e-4f) << "each rounded step adds 0.017";
  EXPECT_TRUE(Near(Body(ball, 0)->position(), rest)) << "kinematic until the run starts";
}

TEST_F(BallTest, VelocityIsTheMeanPlusATenthOfThePreviousValue) {
  Player* ball = Ball();  // kinematic nodes keep the velocity they are given
  ball->velocity = {};
  SetAllVelocities(ball, {1, 0});
  const float expected[] = {1.0f, 1.1f, 1.11f, 1.111f};
  for (float v : expected) {
    Step();
    EXPECT_FLOAT_EQ(ball->velocity.x, v);
    EXPECT_FLOAT_EQ(ball->velocity.y, 0.0f);
  }
  EXPECT_TRUE(Near(Vector2(ball->barycenter), Vector2(ball->GetBarycenter())));
}

// Node bodies at the given points (no joints), as the squeeze analysis sees a ring.
std::vector<std::shared_ptr<Player::FrameElement>> Ring(float a, float b, float turnDegrees) {
  std::vector<std::shared_ptr<Player::FrameElement>> ring;
  const float turn = turnDegrees * engine::Mathf::Deg2Rad;
  for (int i = 0; i < 10; ++i) {
    const float t = 36.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
    const Vector2 p(a * std::sin(t), b * std::cos(t));
    auto node = std::make_shared<Player::FrameElement>("RB_" + std::to_string(i), false);
    node->rigidBody2D->SetPosition({p.x * std::cos(turn) - p.y * std::sin(turn), p.x * std::sin(turn) + p.y * std::cos(turn)});
    ring.push_back(node);
  }
  return ring;
}

TEST_F(BallTest, SqueezeVectorPointsAlongTheCompressedAxis) {
  struct Case {
    const char* what;
    float a, b, turn;  // half-axes along x and y, then turned counter-clockwise
    Vector2 direction;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"round", 0.3f, 0.3f, 0, {0, 0}},
      {"spread along y", 0.2f, 0.4f, 0, {1, 0}},
      {"spread along x", 0.4f, 0.2f, 0, {0, 1}},
      {"spread along the diagonal", 0.2f, 0.4f, 45, {d, d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ring = Ring(c.a, c.b, c.turn);
    const Vector2 q = Player::GetSqeezeDirection(ring);
    const float minor = std::min(c.a, c.b), major = std::max(c.a, c.b);
    EXPECT_NEAR(q.magnitude(), 1.0f - (minor * minor) / (major * major), 1e-4f);
    if (c.direction.magnitude() > 0) {
      EXPECT_NEAR(std::fabs(Vector2::Dot(q.normalized(), c.direction)), 1.0f, 1e-4f) << q.ToString();
    }
  }
}

struct TorqueCase {
  const char* what;
  int state;
  bool weightless, hinge, water;
  bool spins;
};

class SpinTorqueTest : public BallTest, public ::testing::WithParamInterface<TorqueCase> {};

/// Angular momentum of the ring about its barycenter, node spins included: the springs are
/// internal, so only outside torques change it.
float AngularMomentum(Player* ball) {
  const Vector2 c(ball->GetBarycenter());
  float l = 0;
  for (auto& node : ball->list_FrameElements) {
    engine::Rigidbody2D* rb = node->rigidBody2D.get();
    const Vector2 r = rb->position() - c, v = rb->velocity();
    l += rb->mass() * (r.x * v.y - r.y * v.x) + rb->inertia() * rb->angularVelocity() * engine::Mathf::Deg2Rad;
  }
  return l;
}

/// One step of a ring turning rigidly at `degreesPerSecond` (every node with it, so the springs
/// stay near rest) under the case's conditions; returns how much the step changed its angular
/// momentum.
float SpinStep(Player* ball, const TorqueCase& c, float degreesPerSecond) {
  game::Globals::gameState = c.state;
  if (c.weightless) ball->SetEffect_Weightless();
  for (int i = 0; i < 3; ++i) {
    ball->list_FrameElements[static_cast<size_t>(i)]->softbodyNode->inWater = c.water;
    ball->list_FrameElements[static_cast<size_t>(i)]->softbodyNode->isHingeStoneContacted = c.hinge;
  }
  const Vector2 center(ball->GetBarycenter());
  const float w = degreesPerSecond * engine::Mathf::Deg2Rad;
  for (auto& node : ball->list_FrameElements) {
    const Vector2 r = node->rigidBody2D->position() - center;
    node->rigidBody2D->SetVelocity({-w * r.y, w * r.x});
    node->rigidBody2D->SetAngularVelocity(degreesPerSecond);
  }
  const float before = AngularMomentum(ball);
  engine::Engine::Get().Step(1);
  return AngularMomentum(ball) - before;
}

TEST_P(SpinTorqueTest, OnlyDuringARunAndOnlyOnFreeDryLand) {
  const TorqueCase& c = GetParam();
  const TorqueCase still{"placing", game::State::gameLoaded, false, false, false, false};
  ZeroGravity();
  for (float degreesPerSecond : {100.0f, -100.0f}) {
    // The same ring once with no torque at all: what the solver alone does to the momentum.
    Player* reference = Ball({-3, 0});
    Player* ball = Ball({3, 0});
    reference->Activate();
    ball->Activate();
    const float baseline = SpinStep(reference, still, degreesPerSecond);
    const float gain = SpinStep(ball, c, degreesPerSecond) - baseline;
    // Ten nodes, each turned further its own way by Ease.InSine(|100 * 0.0018|) for 1/60 s.
    const float torque = c.spins ? std::copysign(10.0f * game::Ease::InSine(0.18f) / 60.0f, degreesPerSecond) : 0.0f;
    EXPECT_NEAR(gain, torque, 2e-4f) << degreesPerSecond << " degrees/s";
    engine::Object::DestroyImmediate(reference->gameObject());
    engine::Object::DestroyImmediate(ball->gameObject());
  }
}

INSTANTIATE_TEST_SUITE_P(Gates, SpinTorqueTest,
                         ::testing::Values(TorqueCase{"placing", game::State::gameLoaded, false, false, false, false},
                                           TorqueCase{"running", game::State::gameStarted, false, false, false, true},
                                           TorqueCase{"weightless", game::State::gameStarted, true, false, false, false},
                                           TorqueCase{"on a hinged stone", game::State::gameStarted, false, true, false, false},
                                           TorqueCase{"in water", game::State::gameStarted, false, false, true, false}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A running ball in zero gravity whose contacts the test writes itself: every node moves with
// the velocity the test gives it, so the speed change the step sees is the test's choice.
class BounceTest : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    ZeroGravity();
    ball = Ball();
    ball->Activate();
    SetAllVelocities(ball, {0, -5});
    Step(20);  // free flight: the arrival velocity settles near -5.55
  }
  /// Node 5 (the bottom) touches a floor; with `point`, the contact holds one point.
  void Touch(bool point) {
    auto& node = *Node(ball, 5).softbodyNode;
    node.inCollision = true;
    node.contacts.clear();
    if (point) {
      ContactPoint2D contact;
      contact.point = Body(ball, 5)->position() - Vector2(0, 0.1f);
      contact.normal = {0, 1};
      node.contacts.push_back(contact);
    }
  }
  /// One step with every node moving at `v`; returns the mean velocity change the step's forces
  /// gave the nodes (the springs' pulls cancel in the mean, the bounce force does not).
  Vector2 StepAt(Vector2 v) {
    SetAllVelocities(ball, v);
    Step();
    Vector2 sum;
    for (auto& node : ball->list_FrameElements) sum += node->rigidBody2D->velocity();
    return sum / 10.0f - v;
  }

  Player* ball = nullptr;
};

TEST_F(BounceTest, NoBounceWhileTheBallSlowsDown) {
  const Vector2 arrival = ball->velocity;
  Touch(true);
  for (float speed : {4.0f, 3.0f, 2.0f, 1.0f, 0.5f}) {
    EXPECT_TRUE(Near(StepAt({0, -speed}), {0, 0}, 1e-4f)) << "speed " << speed;
    EXPECT_FALSE(Access::isBounce(*ball));
  }
  EXPECT_TRUE(Near(ball->contactVelocity, arrival)) << "the arrival velocity is kept through the contact";
}

TEST_F(BounceTest, OneBounceOnTheReboundAlongTheMirroredArrival) {
  const float arrivalSpeed = ball->velocity.magnitude();
  Touch(true);
  StepAt({0, -1});
  ASSERT_FALSE(Access::isBounce(*ball));
  // Round ring: no lean, head-on: full strength, so F = |arrival| * bounciness straight up.
  const Vector2 kick = StepAt({0, 4});
  EXPECT_TRUE(Access::isBounce(*ball));
  EXPECT_TRUE(Near(kick, {0, Player::RoundDec(arrivalSpeed * 10.0f) / 60.0f}, 2e-3f)) << kick.ToString();
  EXPECT_EQ(ball->contactVelocity, Vector2());
  EXPECT_TRUE(Near(StepAt({0, 6}), {0, 0}, 1e-4f)) << "one bounce per contact, though it speeds up again";
  // Leaving every contact for one step re-arms it.
  Node(ball, 5).softbodyNode->inCollision = false;
  StepAt({0, 6});
  EXPECT_FALSE(Access::isBounce(*ball));
  EXPECT_TRUE(Near(ball->contactVelocity, ball->velocity));
}

TEST_F(BounceTest, BounceWithoutAStoredContactPointAppliesNoForce) {
  Touch(false);
  StepAt({0, -1});
  const Vector2 kick = StepAt({0, 4});
  EXPECT_TRUE(Near(kick, {0, 0}, 1e-4f)) << kick.ToString();
  EXPECT_TRUE(std::isfinite(Body(ball, 0)->velocity().y));
  EXPECT_TRUE(Access::isBounce(*ball)) << "the rebound still counts, so the cycle goes on as usual";
}

TEST_F(BounceTest, SoftnessAndWaterSuppressTheBounce) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "softness" : "water");
    Node(ball, 5).softbodyNode->inCollision = false;
    for (int i = 0; i < 10; ++i) Node(ball, i).softbodyNode->inWater = false;
    StepAt({0, -5});
    if (variant == 0) ball->SetEffect_Softness(3.0f);
    else
      for (int i = 0; i < 3; ++i) Node(ball, i).softbodyNode->inWater = true;
    Touch(true);
    StepAt({0, -1});
    EXPECT_TRUE(Near(StepAt({0, 4}), {0, 0}, 1e-4f));
    EXPECT_FALSE(Access::isBounce(*ball));
    ball->SetEffect_CancelAllEffects();
  }
}

TEST_F(BallTest, NodeRecordsFollowRealContacts) {
  Box({0, -1}, {6, 1}, 10);                  // a hinged stone's layer
  Box({0, 3}, {2, 2}, 4, /*trigger=*/true);  // water
  Player* ball = Ball({0, 3});
  ball->Activate();
  Step(5);
  EXPECT_TRUE(ball->inWater);
  for (auto& node : ball->list_FrameElements) EXPECT_TRUE(node->softbodyNode->inWater);
  auto& bottom = *Node(ball, 5).softbodyNode;
  for (int i = 0; i < 200 && !bottom.inCollision; ++i) Step();
  EXPECT_FALSE(ball->inWater) << "fell out of the water";
  ASSERT_TRUE(bottom.inCollision) << "landed on its bottom node";
  EXPECT_TRUE(bottom.isHingeStoneContacted);
  ASSERT_FALSE(bottom.contacts.empty());
  EXPECT_TRUE(Near(bottom.contacts[0].normal, {0, 1}, 1e-3f)) << "normals face the node";
  ball->Teleport({0, 1.5f});
  Step(2);
  EXPECT_FALSE(bottom.inCollision);
  EXPECT_FALSE(bottom.isHingeStoneContacted);
  EXPECT_TRUE(bottom.contacts.empty()) << "an ended contact leaves no points";
}

TEST_F(BallTest, RealFallRebouncesOnlyWhileSpeedingUp) {
  Box({0, -0.5f}, {20, 1});
  Player* springy = Ball({-3, 2}, 0.4f, 10, "Springy");
  Player* bouncy = Ball({3, 2}, 0.4f, 10, "Bouncy");
  springy->bounciness = 0;
  springy->Activate();
  bouncy->Activate();
  game::Globals::gameState = game::State::gameStarted;
  int bounces = 0;
  bool wasBounce = false;
  float floorTime[2] = {0, 0}, peak[2] = {0, 0};
  Player* balls[2] = {springy, bouncy};
  for (int i = 0; i < 120; ++i) {
    const Vector2 before = bouncy->velocity;
    Step();
    const bool now = Access::isBounce(*bouncy);
    if (now && !wasBounce) {
      ++bounces;
      EXPECT_GT(bouncy->velocity.magnitude(), before.magnitude()) << "a bounce only on a rebound, step " << i;
    }
    wasBounce = now;
    for (int b = 0; b < 2; ++b) {
      const float y = balls[b]->GetBarycenter().y;
      if (floorTime[b] == 0 && balls[b]->velocity.y > 0) floorTime[b] = static_cast<float>(i);
      if (floorTime[b] > 0) peak[b] = std::max(peak[b], y);
    }
  }
  EXPECT_GE(bounces, 1);
  EXPECT_GT(peak[1], peak[0] + 0.05f) << "the bounce force throws the ball higher than its springs alone";
}

}  // namespace
}  // namespace balltest
