// The ball's physics step runs every tick of every run, so it must not touch the heap: once warm,
// the step of a floating ball under every timed effect, and of a ball rolling on a floor, allocates
// nothing. (Sounds are events, not per-step work: playing one makes a player object.)

#include "tests/game/ball/BallFixture.h"
#include "tests/support/AllocationCounter.h"

namespace balltest {
namespace {

/// Allocations made by `steps` of the ball's own step, each followed by an uncounted frame (the
/// world's step and everything else).
long CountStepAllocations(Player* ball, int steps) {
  long total = 0;
  for (int i = 0; i < steps; ++i) {
    const long before = testsupport::AllocationCount();
    ball->FixedUpdate();
    total += testsupport::AllocationCount() - before;
    engine::Engine::Get().Step(1);
  }
  return total;
}

TEST_F(BallTest, PhysicsStepAllocatesNothingWhileFloatingUnderEveryEffect) {
  ZeroGravity();
  Player* ball = Ball();
  ball->Activate();
  game::Globals::gameState = game::State::gameStarted;
  Step(10);
  ball->SetEffect_BaloonFlight(5.0f);
  ball->SetEffect_BigSize(5.0f);
  ball->SetEffect_Softness(5.0f);
  ball->SetEffect_Drowning(5.0f);
  ball->SetEffect_LeftRotation(5.0f);
  for (int i = 0; i < 3; ++i) ball->list_FrameElements[static_cast<size_t>(i)]->softbodyNode->inWater = true;
  Step(2);  // into the water: the splash sound is an event, not per-step work
  EXPECT_EQ(CountStepAllocations(ball, 120), 0);
}

TEST_F(BallTest, PhysicsStepAllocatesNothingWhileRollingOnAFloor) {
  Box({0, -0.5f}, {60, 1});
  Player* ball = Ball({0, 0.45f});
  ball->Activate();
  game::Globals::gameState = game::State::gameStarted;
  Step(60);  // landed and settled: the contact records have their size
  ball->SetEffect_RightRotation(5.0f);
  Step(10);
  EXPECT_EQ(CountStepAllocations(ball, 120), 0);
  bool touching = false;
  for (auto& node : ball->list_FrameElements) touching = touching || node->softbodyNode->inCollision;
  EXPECT_TRUE(touching) << "measured while rolling on the floor";
  EXPECT_GT(ball->velocity.x, 0.5f);
}

}  // namespace
}  // namespace balltest
