// The effects on a running ball, step by step on the ball's own clock: what each arms, what the
// step carries out, and when it ends. The ball floats in zero gravity, so the mean change of the
// node velocities over a step is exactly the external force per node (the springs' pulls cancel).

#include <cmath>

#include "tests/game/ball/BallFixture.h"

namespace balltest {
namespace {

// Arms ball effects through the SetEffect calls, steps the engine, and compares node bodies,
// joints and the ball's flags with worked-out values. The EffectTest fixture supplies a built,
// activated ball plus shared probes for mean velocity, applied radius and spin. Timed tests read
// the ball clock before arming, since the expected end is that reading plus the duration, and the
// flag drops only in the step that first passes that end. Impulse, gravity changes, cancelling and
// teleporting take hold within the call, so they are checked before another step runs.
class EffectTest : public BallTest {
 protected:
  void SetUp() override {
    BallTest::SetUp();
    ZeroGravity();
    ball = Ball();
    ball->Activate();
    // With the tick spent in Ball(), the clock now stands at 6 * 0.017 = 0.102 s, not zero, so the
    // tests must measure time from now().
    Step(5);
  }
  Vector2 MeanVelocity() const {
    Vector2 sum;
    for (auto& node : ball->list_FrameElements) sum += node->rigidBody2D->velocity();
    // An unweighted mean is enough only because the nodes share one mass; with unequal masses the
    // spring pulls would no longer cancel here.
    return sum / static_cast<float>(ball->list_FrameElements.size());
  }
  /// One step; the mean velocity change it gave the nodes.
  Vector2 StepChange() {
    const Vector2 before = MeanVelocity();
    Step();
    return MeanVelocity() - before;
  }
  float now() const { return Access::fixedTime(*ball); }
  /// The radius last handed to SetRadius, read back from the centre anchor (0, -2 (r - 0.1)).
  float AnchoredRadius() const { return -Node(ball, 0).springJoint2D_Center->connectedAnchor().y / 2.0f + 0.1f; }
  /// Ring angular momentum about the barycenter: negative when it turns clockwise.
  float Spin() {
    const Vector2 c(ball->GetBarycenter());
    float l = 0;
    for (auto& node : ball->list_FrameElements) {
      const Vector2 r = node->rigidBody2D->position() - c, v = node->rigidBody2D->velocity();
      // The 2D cross product of arm and velocity, without mass: r = (1, 0) with v = (0, 1) adds
      // +1, a counter-clockwise turn. Taking r from the barycenter keeps a uniform drift of the
      // ring out of the sum.
      l += r.x * v.y - r.y * v.x;
    }
    return l;
  }

  Player* ball = nullptr;
};

TEST_F(EffectTest, BalloonLiftsEveryNodeUntilTheClockPassesItsEnd) {
  // Rounded the way the ball rounds its clock; an unrounded end could shift the expected last
  // step.
  const float end = Player::RoundDec(now() + 2.0f);
  ball->SetEffect_BaloonFlight(2.0f);
  int lifted = 0;
  // 140 steps outlast the 118 lifted ones, so the remaining 22 show that the velocity stays
  // unchanged after the end.
  for (int i = 0; i < 140; ++i) {
    // Read before the step, because the step that passes the end still lifts the nodes and only
    // then shows the flag cleared.
    const bool armed = Access::isBaloonFlight(*ball);
    const Vector2 change = StepChange();
    EXPECT_TRUE(Near(change, armed ? Vector2(0, 12.0f / 60.0f) : Vector2(), 1e-4f)) << "t = " << now();
    if (!armed) continue;
    ++lifted;
    // After 117 steps 1.989 s have gone by and the effect still runs; step 118 reaches 2.006 s and
    // ends it.
    EXPECT_EQ(Access::isBaloonFlight(*ball), !(now() > end)) << "ends on the first step past " << end;
  }
  // The ball clock gains 0.017 a step: 117 steps up to the end, then the one that passes it.
  EXPECT_EQ(lifted, 118);
}

TEST_F(EffectTest, BigSizeDoublesTheRadiusAndComesBack) {
  const float start = now();
  ball->SetEffect_BigSize(1.5f);
  float previous = 0.4f, widest = 0;
  bool ended = false;
  // The end comes at step 89 (89 * 0.017 = 1.513 s); the cap of 100 stops the loop if the clock
  // falls behind, and the check on ended then fails.
  for (int i = 0; i < 100 && !ended; ++i) {
    Step();
    const float elapsed = now() - start, r = AnchoredRadius();
    SCOPED_TRACE("elapsed " + std::to_string(elapsed));
    EXPECT_GE(r, 0.4f - 1e-5f);
    EXPECT_LE(r, 0.8f + 1e-5f);
    if (elapsed < 0.3f) {
      EXPECT_GE(r, previous - 1e-5f) << "rising";
    }
    // The windows leave small gaps around 0.3 s and 1.2 s, so a step landing next to a change of
    // phase is held only to the overall 0.4 to 0.8 range.
    if (elapsed >= 0.31f && elapsed <= 1.19f) {
      EXPECT_NEAR(r, 0.8f, 1e-5f);
    }
    if (elapsed > 1.2f && elapsed <= 1.5f) {
      EXPECT_LE(r, previous + 1e-5f) << "falling";
    }
    // Sampled late in the wide phase, since the nodes are pulled by springs and lag behind their
    // anchors. The target 0.7 is the radius 0.8 less the 0.1 from a node's centre to its outer
    // edge.
    if (elapsed > 1.0f && elapsed < 1.2f) widest = std::max(widest, MeanNodeDistance(ball));
    ended = elapsed > 1.5f;
    if (ended) {
      EXPECT_NEAR(r, 0.4f, 1e-5f) << "the rest radius exactly at the first step after 1.5 s";
      EXPECT_FALSE(Access::isBigSize(*ball));
    }
    previous = r;
  }
  EXPECT_TRUE(ended);
  EXPECT_GT(widest, 0.6f) << "the ring follows its anchors towards r' = 0.7";
}

TEST_F(EffectTest, SoftnessLoosensOnlyTheCentreSprings) {
  const float start = now();
  ball->SetEffect_Softness(3.0f);
  bool ended = false;
  while (!ended) {
    Step();
    const float elapsed = now() - start;
    const float f = Node(ball, 4).springJoint2D_Center->frequency();
    // Only the held value is pinned down; the frequency on the way to 2 and back to 10 is left
    // unchecked.
    if (elapsed >= 0.31f && elapsed <= 2.69f) {
      EXPECT_FLOAT_EQ(f, 2.0f) << elapsed;
    }
    EXPECT_FLOAT_EQ(Node(ball, 4).springJoint2D_Left->frequency(), 10.0f);
    EXPECT_FLOAT_EQ(Node(ball, 4).springJoint2D_Right->frequency(), 10.0f);
    ended = elapsed > 3.0f;
    if (ended) {
      EXPECT_FLOAT_EQ(f, 10.0f);
      EXPECT_FALSE(Access::isSoftness(*ball));
    }
    ASSERT_LT(elapsed, 4.0f);
  }
}

TEST_F(EffectTest, DrowningWeighsSixUntilItsEnd) {
  const float end = Player::RoundDec(now() + 2.0f);
  ball->SetEffect_Drowning(2.0f);
  // The mass changes inside the call, before a step has run.
  EXPECT_FLOAT_EQ(Body(ball, 7)->mass(), 6.0f);
  while (Access::isDrowning(*ball)) {
    EXPECT_FLOAT_EQ(Body(ball, 7)->mass(), 6.0f) << now();
    Step();
    // Keeps the loop finite should the flag never clear.
    ASSERT_LT(now(), end + 0.1f);
  }
  EXPECT_GT(now(), end);
  // One step earlier the clock was not yet past the end, so the flag did not outlive it by a
  // further step.
  EXPECT_LE(now() - 0.017f, end + 1e-5f) << "on the first step past the end";
  for (auto& node : ball->list_FrameElements) EXPECT_FLOAT_EQ(node->rigidBody2D->mass(), 1.0f);
}

struct RotationCase {
  const char* what;
  bool right, water;
};

class RotationTest : public EffectTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TurnsTheRingItsWayAndPushesItInWater) {
  const RotationCase& c = GetParam();
  // Three nodes are the fewest that make the ball count as in water.
  for (int i = 0; i < 3; ++i) Node(ball, i).softbodyNode->inWater = c.water;
  const float end = Player::RoundDec(now() + 1.5f);
  if (c.right) ball->SetEffect_RightRotation(1.5f);
  else ball->SetEffect_LeftRotation(1.5f);
  // 30 steps are 0.51 s on the ball clock, well inside the 1.5 s the rotation lasts.
  Step(30);
  const float sign = c.right ? -1.0f : 1.0f;  // right: clockwise
  EXPECT_GT(Spin() * sign, 0.1f);
  const float drift = MeanVelocity().x;
  // A force of 1 on a mass of 1 for 30 steps of 1/60 s gives 0.5: to +x when turning right, to -x
  // when turning left. On dry land the turning forces cancel in the mean.
  const float expectedDrift = c.water ? -sign * 30.0f / 60.0f : 0.0f;  // in water 1 to the side per node
  EXPECT_NEAR(drift, expectedDrift, 0.02f);
  EXPECT_TRUE(c.right ? ball->isRightRotation : ball->isLeftRotation);
  while (now() <= end) Step();
  EXPECT_FALSE(ball->isRightRotation || ball->isLeftRotation) << "ended on the first step past " << end;
}

// The what text becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ways, RotationTest,
                         ::testing::Values(RotationCase{"Right", true, false}, RotationCase{"Left", false, false},
                                           RotationCase{"RightInWater", true, true},
                                           RotationCase{"LeftInWater", false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EffectTest, RotationsExcludeEachOther) {
  ball->SetEffect_RightRotation(1.5f);
  ball->SetEffect_LeftRotation(1.5f);
  EXPECT_TRUE(ball->isLeftRotation);
  EXPECT_FALSE(ball->isRightRotation);
  ball->SetEffect_RightRotation(1.5f);
  EXPECT_FALSE(ball->isLeftRotation);
  EXPECT_TRUE(ball->isRightRotation);
}

TEST_F(EffectTest, ImpulseReplacesTheVelocity) {
  SetAllVelocities(ball, {5, -3});
  ball->SetEffect_Impulse({0, 1});
  for (auto& node : ball->list_FrameElements) EXPECT_TRUE(Near(node->rigidBody2D->velocity(), {0, 9}, 1e-5f));
  // Drowning comes first because the impulse is divided by the mass at the moment of the call: 9 /
  // 6 = 1.5. The zero y also shows that the earlier (0, 9) was dropped.
  ball->SetEffect_Drowning(2.0f);
  ball->SetEffect_Impulse({1, 0});
  EXPECT_TRUE(Near(Body(ball, 0)->velocity(), {1.5f, 0}, 1e-5f)) << "an impulse of 9 on a mass of 6";
}

TEST_F(BallTest, GravityEffectsAndCancel) {
  enum Op { Weightless, Inverse, Cancel };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    float scale;
    bool weightless;
  };
  const Case cases[] = {
      {"weightless", {Weightless}, 0, true},
      {"inverse", {Inverse}, -1, false},
      {"inverse twice", {Inverse, Inverse}, 1, false},
      {"inverse after weightless", {Weightless, Inverse}, 0, true},
      {"cancel after inverse", {Inverse, Cancel}, 1, false},
      {"cancel after weightless", {Weightless, Cancel}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new ball for each case, because inverting builds on the current scale: 1 becomes -1, then
    // 1 again, while a weightless 0 stays 0.
    Player* ball = Ball();
    for (Op op : c.ops) {
      if (op == Weightless) ball->SetEffect_Weightless();
      if (op == Inverse) ball->SetEffect_InverseGravity();
      if (op == Cancel) ball->SetEffect_CancelAllEffects();
    }
    for (auto& node : ball->list_FrameElements) EXPECT_FLOAT_EQ(node->rigidBody2D->gravityScale(), c.scale);
    EXPECT_EQ(Access::isWeightless(*ball), c.weightless);
  }
}

TEST_F(EffectTest, CancelRestoresTheRestStateAtOnce) {
  ball->SetEffect_BigSize(1.5f);
  ball->SetEffect_Softness(3.0f);
  ball->SetEffect_Drowning(2.0f);
  ball->SetEffect_BaloonFlight(2.0f);
  ball->SetEffect_LeftRotation(1.5f);
  // 40 steps are 0.68 s: the radius is at its full 0.8 and none of the durations, the shortest
  // being 1.5 s, has run out.
  Step(40);
  ASSERT_NEAR(AnchoredRadius(), 0.8f, 1e-5f);
  ball->SetEffect_CancelAllEffects();
  EXPECT_NEAR(AnchoredRadius(), 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(Node(ball, 0).springJoint2D_Center->frequency(), 10.0f);
  EXPECT_FLOAT_EQ(Body(ball, 0)->mass(), 1.0f);
  EXPECT_FALSE(Access::isBigSize(*ball) || Access::isSoftness(*ball) || Access::isBaloonFlight(*ball) ||
               ball->isLeftRotation);
  // The mass is already back at 1 here; only the flag stays set.
  EXPECT_TRUE(Access::isDrowning(*ball)) << "left for its own end check";
  // A further step is needed to show that no effect still running writes its radius or lift over
  // the restored state.
  const Vector2 change = StepChange();
  EXPECT_TRUE(Near(change, {0, 0}, 1e-4f)) << "no lift any more";
  EXPECT_NEAR(AnchoredRadius(), 0.4f, 1e-5f) << "the envelope stopped";
}

TEST_F(EffectTest, TeleportMovesTheRingRigidly) {
  SetAllVelocities(ball, {2, 1});
  // One node moving against the rest deforms the ring, so the offsets compared below are not
  // simply those of the rest shape.
  Body(ball, 2)->SetVelocity({-3, 4});
  Step(10);  // a wobbling, moving ring
  const Vector2 c(ball->GetBarycenter());
  std::vector<Vector2> offsets, velocities;
  for (auto& node : ball->list_FrameElements) {
    offsets.push_back(node->rigidBody2D->position() - c);
    velocities.push_back(node->rigidBody2D->velocity());
  }
  ball->Teleport({5, 7});
  EXPECT_TRUE(Near(Vector2(ball->barycenter), {5, 7}, 1e-5f));
  for (int i = 0; i < 10; ++i) {
    // The barycenter is what lands on the target: a node 0.3 above it before must now be at (5,
    // 7.3).
    EXPECT_TRUE(Near(Body(ball, i)->position() - Vector2(5, 7), offsets[static_cast<size_t>(i)], 1e-5f));
    EXPECT_TRUE(Near(Body(ball, i)->velocity(), velocities[static_cast<size_t>(i)], 1e-6f));
    EXPECT_TRUE(Near(Vector2(Node(ball, i).transform->position()), Body(ball, i)->position(), 1e-5f));
  }
}

}  // namespace
}  // namespace balltest
