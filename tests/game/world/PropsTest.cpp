// The small props on a real world: a hinged stone holds still on its first frame and its motor
// starts only when asked with a speed of at least 0.001; a sprite on a turned object shears to
// hang straight down; the hand-made circle is pushed out of a wall and slides along it.

#include <cmath>
#include <memory>

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/world/CustomCirclePhysics2D.h"
#include "game/world/HingeStone.h"
#include "game/world/SpriteGravityAligner.h"
#include "tests/game/world/PropsFixture.h"

namespace worldtest {
namespace {

using game::HingeStone;

class PropsTest : public PropsWorldTest {
 protected:
  /// A bar 2 units long hinged to the world at its left end, sticking out to the right (gravity
  /// swings it down), with a motor of `speed` set but off, as a level sets it.
  static HingeStone* Stone(float speed) {
    engine::GameObject* go = engine::GameObject::Create("Stone");
    go->layer = HingeStone::kLayer;
    go->transform()->SetPosition({1, 0, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({2, 0.3f});
    go->AddComponent<engine::Rigidbody2D>();
    auto* hinge = go->AddComponent<engine::HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    hinge->SetMotor({speed, 10000});
    return go->AddComponent<HingeStone>();
  }
};

TEST_F(PropsTest, HingedStoneHoldsStillOnItsFirstFrameThenSwings) {
  HingeStone* stone = Stone(0);
  engine::Rigidbody2D* rb = stone->rb.get();
  ASSERT_NE(rb, nullptr);
  ASSERT_NE(stone->hinge.get(), nullptr);
  EXPECT_FALSE(rb->simulated());
  Step();
  EXPECT_EQ(stone->frames(), 1);
  EXPECT_NEAR(rb->rotation(), 0, 1e-6f);
  EXPECT_NEAR(rb->position().y, 0, 1e-6f);
  Step();
  EXPECT_TRUE(rb->simulated());
  Step(20);
  EXPECT_LT(rb->rotation(), -5) << "gravity swings the free end down";
}

TEST_F(PropsTest, RunStartSwitchesOnOnlyAMotorThatTurns) {
  const struct {
    float speed;
    bool on;
  } cases[] = {{0, false}, {0.0005f, false}, {0.001f, true}, {-0.001f, true}, {-90, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    HingeStone* stone = Stone(c.speed);
    Step();
    EXPECT_FALSE(stone->hinge->useMotor());
    stone->StartMotor();
    EXPECT_EQ(stone->hinge->useMotor(), c.on);
    engine::Object::DestroyImmediate(stone->gameObject());
  }
}

TEST_F(PropsTest, TurnedSpriteShearsToHangStraightDown) {
  // A sprite 1 unit wide and 2 high: its bottom edge moves by h·tan(-angle)·(sy / sx).
  const struct {
    float angle;
    Vector2 scale;
  } cases[] = {{0, {1, 1}}, {30, {1, 1}}, {30, {2, 1}}, {-30, {1, 3}}};
  auto texture = std::make_shared<engine::Texture>(100, 200);
  auto material = std::make_shared<engine::Material>("Textured", "Hanging");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    engine::GameObject* go = engine::GameObject::Create("Hanging");
    go->transform()->SetLocalEulerAngles({0, 0, c.angle});
    go->transform()->SetLocalScale({c.scale.x, c.scale.y, 1});
    go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture);
    auto* aligner = go->AddComponent<game::SpriteGravityAligner>();
    aligner->material = material;
    Step();
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>(), nullptr) << "the sprite renderer gives way to a mesh";
    ASSERT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr);
    const engine::Mesh* mesh = go->GetComponent<engine::MeshFilter>()->drawMesh();
    ASSERT_NE(mesh, nullptr);
    const float expected = 2.0f * std::tan(-c.angle * engine::Mathf::Deg2Rad) * (c.scale.y / c.scale.x);
    const Vector2 corners[] = {{-0.5f, -1}, {0.5f, -1}, {-0.5f, 1}, {0.5f, 1}};
    for (const Vector3& v : mesh->vertices()) {
      const bool bottom = v.y < 0;
      bool matched = false;
      for (Vector2 corner : corners)
        if (std::fabs(corner.y - v.y) < 1e-5f && std::fabs(corner.x + (bottom ? expected : 0) - v.x) < 1e-4f) matched = true;
      EXPECT_TRUE(matched) << Vector2(v).ToString();
    }
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(PropsTest, HandMadeCircleIsPushedOutOfAWallAndSlidesAlongIt) {
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  auto* outline = wall->AddComponent<engine::PolygonCollider2D>();
  outline->SetPath(0, {{1, -5}, {3, -5}, {3, 5}, {1, 5}});
  engine::GameObject* go = engine::GameObject::Create("Circle");
  auto* circle = go->AddComponent<game::CustomCirclePhysics2D>();
  circle->polygonCollider = outline;
  Step();
  for (int i = 0; i < 60; ++i) circle->Move({1, 1}, 1.0f / 60.0f);
  // Stopped by the wall's face at x = 1, one radius short of it, still moving up.
  EXPECT_NEAR(circle->circlePosition().x, 0.5f, 1e-3f);
  EXPECT_GT(circle->circlePosition().y, 3.0f);
  EXPECT_NEAR(circle->circleVelocity().x, 0, 1e-4f);
  EXPECT_NEAR(go->transform()->position().x, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace worldtest
