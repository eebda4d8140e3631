// Effectors firing during a run, in a real Box2D world: a soft ball falls into an effector's
// trigger; each kind calls its effect on the ball, plays its sounds and hides itself once per
// run; an impulse pushes at once (teleporting the ball to its centre) or, when something else
// overlaps it, waits for the ball's closest approach; a body on layer 7 uses effectors up with
// no effect on any ball.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectorWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Player.h"

namespace efftest {
namespace {

using game::Effector;
using game::Player;
using Type = game::Effector::Type;

class EffectorPhysics : public EffectorGame {
 protected:
  /// The managers of the test scene, then an empty scene whose world steps itself, current, in
  /// the run state.
  void SetUp() override {
    EffectorGame::SetUp();
    Boot();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    playground = scenes.CreateScene("Playground");
    playground->autoSimulation = true;
    scenes.SetActiveScene(playground);
  }

  static Effector* Place(Type type, Vector2 at, float angle = 0) {
    engine::GameObject* original = game::Data::FindPrefab(std::string("Effector_") + Effector::TypeName(type));
    if (!original) return nullptr;
    return engine::Instantiate(original, Vector3(at.x, at.y, 0), angle)->GetComponent<Effector>();
  }
  /// A ball built at `at` (its nodes exist after the first frame), falling once the run starts.
  static Player* Ball(Vector2 at, bool falling = true) {
    Player* ball = engine::Instantiate(engine::ContentLoader::LoadPrefab("prefabs/Player.json"), Vector3(at.x, at.y, 0), 0.0f)
                       ->GetComponent<Player>();
    Step();
    if (falling) ball->Activate();
    return ball;
  }
  static engine::GameObject* Wall(Vector2 at, Vector2 size, int layer = 0) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->layer = layer;
    wall->transform()->SetPosition(Vector3(at.x, at.y, 0));
    wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return wall;
  }
  static void Run() { game::Globals::gameState = game::State::gameStarted; }
  /// Steps until `effector` is used (at most two seconds); false if it never was.
  static bool StepUntilUsed(const Effector& effector) {
    for (int i = 0; i < Frames(2); ++i) {
      if (effector.isUsed) return true;
      Step();
    }
    return effector.isUsed;
  }
  static float NodeGravity(const Player& ball) { return ball.list_FrameElements.front()->rigidBody2D->gravityScale(); }

  engine::Scene* playground = nullptr;
};

// One row per kind that acts on the ball: the sound group it plays and what the ball shows.
struct KindCase {
  Type type;
  const char* sound;
  std::function<bool(const Player&, float startY)> effect;  // checked a second after use
  const char* effectText;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << Effector::TypeName(c.type); }

class KindTest : public EffectorPhysics, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, FiresOncePerRunWithItsEffectAndSounds) {
  const KindCase c = GetParam();
  Effector* effector = Place(c.type, {0, 0});
  ASSERT_NE(effector, nullptr);
  int contacts = 0;
  effector->OnPlayerContact.AddListener([&contacts] { ++contacts; });
  Player* ball = Ball({0, 1.3f});
  Step(3);
  EXPECT_FALSE(effector->isUsed) << "placement state: no contact counts";
  Run();
  ASSERT_TRUE(StepUntilUsed(*effector)) << Effector::TypeName(c.type);
  EXPECT_FALSE(effector->gameObject()->activeSelf());
  EXPECT_EQ(effector->contactedPlayer.get(), ball);
  EXPECT_EQ(contacts, 1);
  EXPECT_NEAR(effector->pickupTime, engine::Time::time(), 0.02f);
  EXPECT_GE(Playing(c.sound), 1) << c.sound;
  EXPECT_GE(Playing("Effector_Deafult"), 1);
  const float useY = ball->barycenter.y;
  Step(Frames(1.0));
  EXPECT_TRUE(c.effect(*ball, useY)) << Effector::TypeName(c.type) << ": " << c.effectText;
  EXPECT_EQ(contacts, 1);

  // A restart arms it again.
  effector->ResetToDefault();
  EXPECT_TRUE(effector->gameObject()->activeSelf());
  EXPECT_FALSE(effector->isUsed);
}

bool Always(const Player&, float) { return true; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        // A second of free fall would add nearly 10 to the ball's speed downwards; the balloon's lift
        // slightly outweighs gravity, so the ball has been slowing since it touched.
        KindCase{Type::BaloonFlight, "Effector_Baloon", [](const Player& p, float) { return p.velocity.y > -2.0f; },
                 "the balloon lifts the ball"},
        KindCase{Type::BigSize, "Effector_BigSize", &Always, ""},
        KindCase{Type::Drowning, "Effector_Drowning", &Always, ""},
        KindCase{Type::Softness, "Effector_Softness", &Always, ""},
        KindCase{Type::RightRotation, "Effector_Rotation", [](const Player& p, float) { return p.isRightRotation; },
                 "the ball spins right"},
        KindCase{Type::LeftRotation, "Effector_Rotation", [](const Player& p, float) { return p.isLeftRotation; },
                 "the ball spins left"},
        KindCase{Type::CancelAllEffects, "Effector_CancelAllEffects",
                 [](const Player& p, float) { return p.list_FrameElements[0]->rigidBody2D->gravityScale() == 1.0f; },
                 "gravity back to normal"},
        KindCase{Type::Weightless, "Effector_Weightless",
                 [](const Player& p, float) { return p.list_FrameElements[0]->rigidBody2D->gravityScale() == 0.0f; },
                 "no gravity"},
        KindCase{Type::InverseGravity, "Effector_InverseGravity",
                 [](const Player& p, float y) {
                   return p.list_FrameElements[0]->rigidBody2D->gravityScale() == -1.0f && p.barycenter.y > y;
                 },
                 "gravity upwards"},
        KindCase{Type::Cannon, "Effector_Cannon", &Always, ""}),
    [](const auto& info) { return std::string(Effector::TypeName(info.param.type)); });

TEST_F(EffectorPhysics, AnImpulseTouchingOnlyTheBallTeleportsItAndPushesAtOnce) {
  // Turned a quarter to the right: its up is +x.
  Effector* impulse = Place(Type::Impulse, {0, 0}, -90);
  Player* ball = Ball({0, 1.2f});
  Run();
  ASSERT_TRUE(StepUntilUsed(*impulse));
  EXPECT_FALSE(impulse->isWaitingDistance);
  EXPECT_FALSE(impulse->gameObject()->activeSelf());
  // Teleported to the centre within this frame's step, moving along +x at the impulse's speed.
  EXPECT_LT(Vector2::Distance(Vector2(ball->barycenter), {0, 0}), 0.3f);
  EXPECT_GT(ball->velocity.x + ball->list_FrameElements[0]->rigidBody2D->velocity().x, 5.0f);
  EXPECT_LT(std::fabs(ball->list_FrameElements[0]->rigidBody2D->velocity().y), 2.0f);
  EXPECT_EQ(Playing("Effector_Impulse"), 1);
  EXPECT_EQ(Playing("Effector_Deafult"), 0) << "the impulse has no default sound";
}

TEST_F(EffectorPhysics, AnImpulseOverlappingAWallWaitsForTheClosestApproachAndDoesNotTeleport) {
  Effector* impulse = Place(Type::Impulse, {0, -0.2f});
  Wall({0, -0.9f}, {6, 1});  // its top at -0.4 reaches into the impulse's trigger
  Player* ball = Ball({0, 1.4f});
  Run();
  ASSERT_TRUE(StepUntilUsed(*impulse));
  EXPECT_TRUE(impulse->isWaitingDistance);
  EXPECT_TRUE(impulse->gameObject()->activeSelf());
  EXPECT_GT(ball->barycenter.y, 0.1f) << "not pulled to the centre";
  // The ball lands on the wall; when it stops coming nearer the push comes, from where it is.
  int frames = 0;
  while (impulse->isWaitingDistance && frames++ < Frames(2)) Step();
  ASSERT_FALSE(impulse->isWaitingDistance);
  EXPECT_FALSE(impulse->gameObject()->activeSelf());
  EXPECT_GT(ball->barycenter.y, -0.1f);
  EXPECT_GT(ball->list_FrameElements[0]->rigidBody2D->velocity().y, 5.0f);
  EXPECT_EQ(Playing("Effector_Impulse"), 1);
}

TEST_F(EffectorPhysics, ABodyOnLayerSevenUsesAnEffectorUpWithoutAnyBall) {
  Effector* effector = Place(Type::BigSize, {0, 0});
  effector->isDefault = true;
  int contacts = 0;
  effector->OnPlayerContact.AddListener([&contacts] { ++contacts; });
  Player* bystander = Ball({4, 1}, false);
  engine::GameObject* crate = Wall({0, 1.0f}, {0.3f, 0.3f}, 7);
  crate->AddComponent<engine::Rigidbody2D>();
  Run();
  ASSERT_TRUE(StepUntilUsed(*effector));
  EXPECT_FALSE(effector->gameObject()->activeSelf());
  EXPECT_EQ(contacts, 1);
  EXPECT_FALSE(effector->contactedPlayer);
  EXPECT_NEAR(effector->pickupTime, engine::Time::time(), 0.02f);
  EXPECT_GE(Playing("Effector_Deafult"), 1);
  EXPECT_EQ(Playing("Effector_BigSize"), 0);
  EXPECT_EQ(NodeGravity(*bystander), 1.0f);
}

TEST_F(EffectorPhysics, ASolidEffectorRaisesItsEventOnTheBallsCollisionButIsNotUsed) {
  Effector* effector = Place(Type::Drowning, {0, 0});
  auto* collider = effector->GetComponent<engine::CircleCollider2D>();
  collider->SetIsTrigger(false);
  int contacts = 0;
  effector->OnPlayerContact.AddListener([&contacts] { ++contacts; });
  Ball({0, 1.2f});
  Run();
  Step(Frames(1));
  EXPECT_GE(contacts, 1);
  EXPECT_FALSE(effector->isUsed);
  EXPECT_TRUE(effector->gameObject()->activeSelf());
}

}  // namespace
}  // namespace efftest
