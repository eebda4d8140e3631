// The ring of the soft ball built from physics components the way the ball builds itself: ten
// circular node bodies of mass 1, each joined by springs to its two neighbours and to the node
// across, and by a rope to its previous neighbour; the springs' connected anchors hold the rest
// shape. It must stay round on a floor and survive a fall without collapsing or turning inside
// out.

#include <cmath>
#include <memory>

#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

constexpr int kNodes = 10;
constexpr float kRadius = 0.4f;  // the ball's outer radius
constexpr float kNodeRadius = 0.1f;
constexpr float kRing = kRadius - kNodeRadius;

// Three decimals, exact halves to even, as the ball rounds what it hands to physics.
float Round3(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0); }
Vector2 Round3(Vector2 v) { return {Round3(v.x), Round3(v.y)}; }

class SoftBallTest : public PhysicsTest {
 protected:
  void Build(Vector2 at) {
    ball = Spawn("Ball", at);
    auto material = std::make_shared<PhysicsMaterial2D>("Player", 0.6f);
    const float step = 2 * Mathf::PI / kNodes;
    for (int i = 0; i < kNodes; ++i) {
      // Each node is made on its own, then hung under the ball (its body follows at the next step).
      GameObject* node = GameObject::Create("RB_" + std::to_string(i));
      auto* rb = node->AddComponent<Rigidbody2D>();
      rb->SetBodyType(RigidbodyType2D::Kinematic);
      rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
      auto* circle = node->AddComponent<CircleCollider2D>();
      for (int s = 0; s < 3; ++s) node->AddComponent<SpringJoint2D>()->SetAutoConfigureDistance(false);
      auto* rope = node->AddComponent<DistanceJoint2D>();
      rope->SetAutoConfigureConnectedAnchor(false);
      rope->SetAutoConfigureDistance(false);
      rope->SetMaxDistanceOnly(true);
      node->layer = 6;
      node->transform()->SetParent(ball->transform(), false);
      node->transform()->SetLocalPosition(
          Vector3(Round3(Vector2(kRing * std::sin(step * i), kRing * std::cos(step * i)))));
      node->transform()->SetEulerAngles({0, 0, Round3(-360.0f * i / kNodes)});
      circle->SetRadius(kNodeRadius);
      circle->SetSharedMaterial(material);
      rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
      nodes.push_back(rb);
    }
    const float chord = 2 * kRing * std::sin(step / 2);
    const Vector2 k = Vector2(kRing * std::sin(step), kRing * (std::cos(step) - 1)).normalized() * chord;
    for (int i = 0; i < kNodes; ++i) {
      const int prev = (i + kNodes - 1) % kNodes, next = (i + 1) % kNodes, opposite = (i + kNodes / 2) % kNodes;
      auto springs = nodes[i]->gameObject()->GetComponents<SpringJoint2D>();
      const int partner[3] = {prev, opposite, next};
      const Vector2 anchor[3] = {Round3(k), Round3(Vector2(0, -2 * kRing)), Round3(Vector2(-k.x, k.y))};
      for (int s = 0; s < 3; ++s) {
        springs[s]->SetConnectedBody(nodes[partner[s]]);
        springs[s]->SetConnectedAnchor(anchor[s]);
        springs[s]->SetFrequency(10);
        springs[s]->SetDampingRatio(0.1f);
      }
      auto* rope = nodes[i]->GetComponent<DistanceJoint2D>();
      rope->SetConnectedBody(nodes[prev]);
      rope->SetDistance(Round3(chord));
      for (int j = 0; j < kNodes; ++j)
        if (j != i)
          Physics2D::IgnoreCollision(nodes[i]->GetComponent<Collider2D>(), nodes[j]->GetComponent<Collider2D>());
    }
  }
  void Activate() {
    for (Rigidbody2D* rb : nodes) rb->SetBodyType(RigidbodyType2D::Dynamic);
  }
  Vector2 Barycenter() const {
    Vector2 c;
    for (Rigidbody2D* rb : nodes) c += rb->position();
    return c / static_cast<float>(kNodes);
  }
  /// Outer radius of the ring: mean node distance from the barycenter plus a node's radius.
  float MeanRadius() const {
    const Vector2 c = Barycenter();
    float sum = 0;
    for (Rigidbody2D* rb : nodes) sum += Vector2::Distance(rb->position(), c);
    return sum / kNodes + kNodeRadius;
  }
  /// How far the ring is from a circle: the largest gap between a node's distance from the
  /// barycenter and the mean, as a share of the ball's radius.
  float WorstRoundness() const {
    const Vector2 c = Barycenter();
    const float mean = MeanRadius() - kNodeRadius;
    float worst = 0;
    for (Rigidbody2D* rb : nodes) worst = std::max(worst, std::fabs(Vector2::Distance(rb->position(), c) - mean));
    return worst / kRadius;
  }
  /// Area enclosed by the node centres in node order; nodes are numbered clockwise, so a ring
  /// the right way round has a positive clockwise area.
  float ClockwiseArea() const {
    float twice = 0;
    for (int i = 0; i < kNodes; ++i) {
      Vector2 p = nodes[i]->position(), q = nodes[(i + 1) % kNodes]->position();
      twice += p.x * q.y - q.x * p.y;
    }
    return -twice / 2;
  }
  /// Every node is clockwise of the one before it, seen from the barycenter.
  bool InOrder() const {
    const Vector2 c = Barycenter();
    for (int i = 0; i < kNodes; ++i) {
      Vector2 a = nodes[i]->position() - c, b = nodes[(i + 1) % kNodes]->position() - c;
      if (a.x * b.y - a.y * b.x >= 0) return false;
    }
    return true;
  }

  GameObject* ball = nullptr;
  std::vector<Rigidbody2D*> nodes;
};

TEST_F(SoftBallTest, StaysRoundAtRestOnAFloor) {
  Floor(0);
  Build({0, kRadius + 0.05f});
  Simulate(30);
  EXPECT_LT(WorstRoundness(), 1e-3f) << "kinematic while placing: held in its rest shape";
  for (const auto* j : ball->GetComponentsInChildren<Joint2D>()) EXPECT_TRUE(j->isBuilt()) << j->gameObject()->name;
  Activate();
  Simulate(240);
  float worst = 0, smallest = kRadius, largest = 0;
  for (int i = 0; i < 60; ++i) {
    Simulate(1);
    worst = std::max(worst, WorstRoundness());
    smallest = std::min(smallest, MeanRadius());
    largest = std::max(largest, MeanRadius());
  }
  EXPECT_LT(worst, 0.05f) << "every node within 5 % of the radius from a circle";
  EXPECT_GT(smallest, 0.95f * kRadius) << "and the circle keeps its size";
  EXPECT_LT(largest, 1.05f * kRadius);
  EXPECT_NEAR(Barycenter().y, kRadius, 0.05f) << "resting on the floor";
}

TEST_F(SoftBallTest, SurvivesAFallFromFiveUnits) {
  Floor(0);
  Build({0, 5 + kRadius});
  Simulate(1);
  const float restArea = ClockwiseArea();
  ASSERT_GT(restArea, 0.2f);
  Activate();
  float smallest = restArea;
  bool ordered = true;
  for (int i = 0; i < 240; ++i) {
    Simulate(1);
    smallest = std::min(smallest, ClockwiseArea());
    ordered = ordered && InOrder();
  }
  EXPECT_GT(smallest, 0.25f * restArea) << "squashed on impact, never collapsed";
  EXPECT_TRUE(ordered) << "never turned inside out";
  EXPECT_NEAR(Barycenter().y, kRadius, 0.08f) << "it came to rest on the floor, not through it";
  Simulate(180);
  EXPECT_LT(WorstRoundness(), 0.05f) << "and is round again";
}

}  // namespace
}  // namespace physicstest
