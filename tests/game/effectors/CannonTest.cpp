// The cannon and its bullet in a real Box2D world: the ball that uses a cannon up fires a copy
// of the template bullet along the cannon's up direction; the shot passes through that ball but
// meets another, registers itself for the run, and leaves a dotted trail when the run stops.

#include <ostream>
#include <string>
#include <vector>

#include "EffectorWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/ball/Player.h"
#include "game/effectors/Bullet.h"
#include "game/effectors/Cannon.h"
#include "game/widgets/MenuButton.h"

namespace efftest {
namespace {

using game::Bullet;
using game::Cannon;
using game::Effector;
using game::Player;

engine::Transform& Trails() { return *game::GameController::main->trailContainer; }

class CannonTest : public EffectorGame {
 protected:
  void SetUp() override {
    EffectorGame::SetUp();
    Boot();
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    engine::Scene* playground = scenes.CreateScene("Playground");
    playground->autoSimulation = true;
    scenes.SetActiveScene(playground);
  }
  static Effector* PlaceCannon(Vector2 at, float angle = 0) {
    return engine::Instantiate(game::Data::FindPrefab("Effector_Cannon"), Vector3(at.x, at.y, 0), angle)
        ->GetComponent<Effector>();
  }
  static Player* Ball(Vector2 at, bool falling) {
    Player* ball = engine::Instantiate(engine::ContentLoader::LoadPrefab("prefabs/Player.json"), Vector3(at.x, at.y, 0), 0.0f)
                       ->GetComponent<Player>();
    Step();
    if (falling) ball->Activate();
    return ball;
  }
  /// Ground under the cannon, so nothing falls out of the view (which would stop the run).
  static void Floor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -1.2f, 0});
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({12, 0.4f});
  }
  /// A fired copy of the cannon's template bullet, moved by hand (kinematic) along `xs`, one
  /// position per frame, while recording.
  static Bullet* HandMovedBullet(const std::vector<float>& xs) {
    Effector* cannon = PlaceCannon({0, 4});  // out of the path, so the bullet never uses it up
    const Bullet* original = cannon->GetComponent<Cannon>()->bullet.get();
    engine::GameObject* copy = engine::Instantiate(original->gameObject(), Vector3(0, 0, 0), 0.0f);
    copy->SetActive(true);
    Bullet* bullet = copy->GetComponent<Bullet>();
    game::Globals::gameState = game::State::gameStarted;
    bullet->StartDrawTrail();
    for (float x : xs) {
      bullet->rb->SetPosition({x, 0});
      Step();
    }
    return bullet;
  }
};

TEST_F(CannonTest, TheShotPassesThroughTheBallThatFiredItButMeetsAnother) {
  Effector* effector = PlaceCannon({0, 0});
  Cannon* cannon = effector->GetComponent<Cannon>();
  ASSERT_NE(cannon, nullptr);
  ASSERT_NE(cannon->bullet.get(), nullptr);
  EXPECT_FALSE(cannon->bullet->gameObject()->activeSelf()) << "the template waits inside the cannon";
  Floor();
  Player* shooter = Ball({0, 1.2f}, true);
  Player* other = Ball({0, 4.2f}, false);  // straight above, held where it is
  game::Globals::gameState = game::State::gameStarted;
  Bullet::collection.clear();
  for (int i = 0; i < Frames(2) && !effector->isUsed; ++i) Step();
  ASSERT_TRUE(effector->isUsed);
  ASSERT_EQ(Bullet::collection.size(), 1u);
  Bullet* shot = Bullet::collection[0].get();
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(shot, cannon->bullet.get());
  ASSERT_TRUE(shot->rb);
  EXPECT_EQ(shot->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(shot->drawingTrail());
  engine::Collider2D* shotCollider = cannon->lastBulletCollider();
  ASSERT_EQ(shotCollider, shot->GetComponent<engine::Collider2D>());
  for (const auto& node : shooter->list_FrameElements)
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(shotCollider, node->circleCollider2D.get()));
  for (const auto& node : other->list_FrameElements)
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(shotCollider, node->circleCollider2D.get()));

  // Fired upwards through the shooter's ring: it climbs past it, then stops at the other ball.
  float highest = shot->rb->position().y;
  bool fell = false;
  for (int i = 0; i < Frames(1.5); ++i) {
    Step();
    highest = std::max(highest, shot->rb->position().y);
    fell = fell || shot->rb->velocity().y < 0;
  }
  EXPECT_GT(highest, shooter->barycenter.y + 1.0f);
  EXPECT_LT(highest, other->barycenter.y) << "the other ball is in the way";
  EXPECT_TRUE(fell);

  shot->StopDrawTrail();
  ASSERT_EQ(Trails().childCount(), 1);
  engine::GameObject* trail = Trails().GetChild(0)->gameObject();
  EXPECT_EQ(trail->name, "Trail_" + shot->gameObject()->name);
  const engine::Mesh* mesh = trail->GetComponent<engine::MeshFilter>()->drawMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_GT(mesh->vertexCount(), 8);
  EXPECT_EQ(mesh->colors()[0], engine::Color(1, 0.75f, 0, 1));
  EXPECT_NEAR(mesh->vertices()[1].x - mesh->vertices()[0].x, 0.04f, 1e-5f);
}

TEST_F(CannonTest, AShotAlongATurnedCannonGoesAlongItsUp) {
  Effector* effector = PlaceCannon({0, 0}, -90);  // up is +x
  Floor();
  Ball({0, 1.2f}, true);
  game::Globals::gameState = game::State::gameStarted;
  for (int i = 0; i < Frames(2) && !effector->isUsed; ++i) Step();
  ASSERT_EQ(Bullet::collection.size(), 1u);
  Step(5);
  const engine::Rigidbody2D& body = *Bullet::collection[0]->rb;
  EXPECT_GT(body.velocity().x, 20.0f);
  EXPECT_LT(std::fabs(body.velocity().y), 3.0f);
}

// The trail a path leaves: points are taken 0.2 apart and dots laid every 0.15 of the path.
struct TrailCase {
  const char* name;
  std::vector<float> xs;
  int objects;   // trail objects made
  int vertices;  // in the trail's mesh
};
void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }

class BulletTrailTest : public CannonTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(BulletTrailTest, DotsAlongTheRecordedPath) {
  const TrailCase c = GetParam();
  Bullet* bullet = HandMovedBullet(c.xs);
  bullet->StopDrawTrail();
  ASSERT_EQ(Trails().childCount(), c.objects) << c.name;
  if (c.objects == 0) return;
  const engine::Mesh* mesh = Trails().GetChild(0)->gameObject()->GetComponent<engine::MeshFilter>()->drawMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, BulletTrailTest,
                         ::testing::Values(TrailCase{"NeverFarther", {0.1f, 0.15f, 0.2f}, 0, 0},
                                           TrailCase{"OnePoint", {0.25f}, 1, 0},
                                           // 0.25 then 0.56: a path 0.31 long, dots at 0, 0.15, 0.30
                                           TrailCase{"ThreeDots", {0.25f, 0.56f}, 1, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CannonTest, RecordingStopsAtFiveThousandPoints) {
  std::vector<float> xs;
  for (int i = 1; i <= Bullet::kMaxTrailPoints + 40; ++i) xs.push_back(0.25f * static_cast<float>(i));
  Bullet* bullet = HandMovedBullet(xs);
  ASSERT_EQ(static_cast<int>(bullet->list_TrailPoints.size()), Bullet::kMaxTrailPoints);
  EXPECT_FLOAT_EQ(bullet->list_TrailPoints.back().x, 0.25f * Bullet::kMaxTrailPoints);
  // Outside a run nothing is recorded either.
  game::Globals::gameState = game::State::gameLoaded;
  bullet->StartDrawTrail();
  bullet->rb->SetPosition({-5, 0});
  Step(2);
  EXPECT_TRUE(bullet->list_TrailPoints.empty());
}

class CannonRoadTest : public EffectorGame {};

TEST_F(CannonRoadTest, ARunThatFiresTheCannonLeavesTheBulletsTrailAfterTheStop) {
  Boot();
  Load(1);
  // Under the falling ball, from the bar; then Start, as a player does.
  DragFromBar(2, {-6.5f, 0});
  ASSERT_EQ(Added().size(), 1u);
  Effector& cannon = AddedAt(0);
  const auto startCorners = game::Menu::main->mBtn_StartGame->rt->GetWorldCorners();
  const Vector2 start = (Vector2(startCorners[0]) + Vector2(startCorners[2])) * 0.5f;
  engine::ScriptedInput press;
  press.Tap(0, start);
  Play(press);
  ASSERT_EQ(game::Globals::gameState, game::State::gameStarted);
  EXPECT_TRUE(Bullet::collection.empty());
  for (int i = 0; i < Frames(3) && !cannon.isUsed; ++i) Step();
  ASSERT_TRUE(cannon.isUsed);
  ASSERT_EQ(Bullet::collection.size(), 1u);
  engine::Ref<Bullet> shot = Bullet::collection[0];
  Step(Frames(0.5));

  // A tap stops the run: the trails stay, the level (and the bullet in it) is built again with
  // the cannon in place and armed.
  engine::ScriptedInput tap;
  tap.Tap(0, {640, 500});
  Play(tap);
  EXPECT_EQ(game::Globals::gameState, game::State::gameLoaded);
  EXPECT_FALSE(shot);
  bool bulletTrail = false;
  for (int i = 0; i < Trails().childCount(); ++i)
    bulletTrail = bulletTrail || Trails().GetChild(i)->gameObject()->name.rfind("Trail_Bullet", 0) == 0;
  EXPECT_TRUE(bulletTrail);
  ASSERT_EQ(Added().size(), 1u);
  EXPECT_TRUE(AddedAt(0).gameObject()->activeSelf());
  EXPECT_FALSE(AddedAt(0).isUsed);
  EXPECT_EQ(Button(2).count, 0);

  // The next Start clears them.
  Play(press);
  Step();
  EXPECT_EQ(Trails().childCount(), 0);
}

}  // namespace
}  // namespace efftest
