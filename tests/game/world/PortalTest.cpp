// Portals on a real Box2D world: the move one step after the closest approach with the velocity
// kept, no send-back while the arrival stays within 1 unit, one sound per registration (a ball
// touches with many nodes), nothing while effectors are being placed, and the inert portal of a
// missing or self link.

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "game/world/Portal.h"
#include "tests/game/world/PropsFixture.h"

namespace worldtest {
namespace {

using game::Portal;

class PortalTest : public PropsWorldTest {
 protected:
  void SetUp() override {
    PropsWorldTest::SetUp();
    ZeroGravity();
    a = MakePortal("PortalA", {0, 0});
    b = MakePortal("PortalB", kExit, 1.0f);
    a->otherPortal = b;
    b->otherPortal = a;
  }
  static Portal* MakePortal(const char* name, Vector2 at, float radius = 0.5f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(radius);
    trigger->SetIsTrigger(true);
    return go->AddComponent<Portal>();
  }
  static constexpr Vector2 kExit{5, 3};
  Portal* a = nullptr;
  Portal* b = nullptr;
};

TEST_F(PortalTest, BodyMovesOneStepAfterItsClosestApproachAndKeepsItsVelocity) {
  // Closest to the centre at x = 0 (frame 20); the portal sees x = 0.05 next and moves it.
  engine::Rigidbody2D* body = Body({-1, 0.2f}, {3, 0});
  body->SetAngularDrag(0);
  body->SetAngularVelocity(90);
  Vector2 lastBefore;
  int frames = 0;
  while (body->position().x < 4 && frames < 60) {
    lastBefore = body->position();
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 60) << "never teleported";
  EXPECT_NEAR(lastBefore.x, 0.05f, 1e-4f);
  EXPECT_NEAR(lastBefore.y, 0.2f, 1e-5f);
  // Moved to the exit's centre, then one step of its own velocity.
  EXPECT_NEAR(body->position().x, kExit.x + 0.05f, 1e-4f);
  EXPECT_NEAR(body->position().y, kExit.y, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 3, 1e-4f);
  EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
  EXPECT_NEAR(body->angularVelocity(), 90, 1e-3f);
  EXPECT_TRUE(a->teleportableObjects.empty());
  ASSERT_EQ(b->teleportableObjects.size(), 1u);
  EXPECT_TRUE(b->teleportableObjects[0]->isTeleported);
}

TEST_F(PortalTest, BallArrivesWithItsVelocityPlaysOneSoundAndIsNeverSentBack) {
  game::Player* ball = Ball({-2, 0}, {4, 0});
  auto meanVelocity = [ball] {
    Vector2 sum;
    for (auto& node : ball->list_FrameElements) sum += node->rigidBody2D->velocity();
    return sum / static_cast<float>(ball->list_FrameElements.size());
  };
  size_t plays = NewPlays(portalClip).size();
  Vector2 before;
  ASSERT_GE(StepUntil([&] {
              plays += NewPlays(portalClip).size();
              if (Vector2::Distance(Vector2(ball->barycenter), kExit) < 1) return true;
              before = meanVelocity();
              return false;
            }, 90),
            0);
  EXPECT_EQ(plays, 1u) << "one registration, however many nodes touched";
  EXPECT_LT(Vector2::Distance(meanVelocity(), before), 0.05f) << "the step's own change only";

  // Held still inside the exit: it stays there, and the exit takes nothing else meanwhile.
  for (auto& node : ball->list_FrameElements) node->rigidBody2D->SetVelocity({});
  // Through the exit's trigger, clear of the ball.
  engine::Rigidbody2D* other = Body(kExit + Vector2(-1.5f, 0.75f), {3, 0});
  for (int i = 0; i < 60; ++i) {
    Step();
    plays += NewPlays(portalClip).size();
  }
  EXPECT_LT(Vector2::Distance(Vector2(ball->barycenter), kExit), 1);
  ASSERT_EQ(b->teleportableObjects.size(), 1u);
  EXPECT_EQ(b->teleportableObjects[0]->player.get(), ball);
  EXPECT_GT(other->position().x, kExit.x + 1) << "passed through the busy exit";
  EXPECT_NEAR(other->position().y, kExit.y + 0.75f, 1e-3f);
  EXPECT_EQ(plays, 1u);

  // Once more than a unit away the mark goes, and the exit works again.
  for (auto& node : ball->list_FrameElements) node->rigidBody2D->SetVelocity({0, 4});
  Step(30);
  EXPECT_TRUE(b->teleportableObjects.empty());
}

TEST_F(PortalTest, ContactsWhilePlacingRegisterNothing) {
  game::Globals::gameState = game::State::gameLoaded;
  engine::Rigidbody2D* body = Body({-1, 0}, {3, 0});
  Step(40);
  EXPECT_GT(body->position().x, 0.9f);
  EXPECT_LT(body->position().y, 1);
  EXPECT_TRUE(a->teleportableObjects.empty());
  EXPECT_EQ(NewPlays(portalClip).size(), 0u);
}

TEST_F(PortalTest, MissingOrSelfLinkLogsOnceAndStaysInert) {
  for (bool self : {false, true}) {
    SCOPED_TRACE(self ? "self" : "missing");
    Portal* lone = MakePortal(self ? "Self" : "Lone", {0, -3});
    lone->otherPortal = self ? lone : nullptr;
    engine::LogCapture log;
    engine::Rigidbody2D* body = Body({-1, -3}, {3, 0});
    Step(40);
    EXPECT_EQ(log.Count("otherPortal"), 1) << "once, naming the object";
    EXPECT_TRUE(log.Contains(self ? "Self" : "Lone"));
    EXPECT_GT(body->position().x, 0.9f);
    EXPECT_NEAR(body->position().y, -3, 1e-4f);
    EXPECT_TRUE(lone->teleportableObjects.empty());
    EXPECT_FALSE(lone->linked());
    engine::Object::DestroyImmediate(body->gameObject());
    engine::Object::DestroyImmediate(lone->gameObject());
  }
}

}  // namespace
}  // namespace worldtest
