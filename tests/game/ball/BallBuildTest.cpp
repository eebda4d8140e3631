// How the ball builds itself: the ring's nodes, their bodies, colliders and joints with the
// numbers of a default ball; re-anchoring with SetRadius; odd rings; rounding; the bad sizes.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Material.h"
#include "tests/game/ball/BallFixture.h"

namespace balltest {
namespace {

using engine::DistanceJoint2D;
using engine::Object;
using engine::SpringJoint2D;

// Makes balls with the fixture's helper and reads the outcome from list_FrameElements, where each
// element holds one ring node's object, body, collider and joints. Neighbours are found by index
// modulo the ring size. The default numbers follow from a ring radius of 0.4 - 0.1 = 0.3, the
// ball's radius less the node's, rounded to three decimals; node 1 sits at 0.3 * (sin 36, cos 36)
// = (0.176, 0.243). Later tests change the radius, the node count or the ball's state and check
// what moves and what stays.
TEST_F(BallTest, DefaultBallBuildsItsRingWithTheListedNumbers) {
  Player* ball = Ball({2, 3});
  ASSERT_EQ(ball->list_FrameElements.size(), 10u);
  EXPECT_FALSE(Access::isActive(*ball));
  const Vector2 rest[3] = {{0, 0.3f}, {0.176f, 0.243f}, {0.285f, 0.093f}};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("node " + std::to_string(i));
    const Player::FrameElement& node = Node(ball, i);
    EXPECT_EQ(node.name, "RB_" + std::to_string(i));
    EXPECT_EQ(node.gameObject->name, node.name);
    EXPECT_EQ(node.gameObject->layer, 6);
    EXPECT_EQ(node.transform->parent(), ball->transform());
    EXPECT_EQ(node.player.get(), ball);
    if (i < 3) {
      EXPECT_TRUE(Near(node.defaultPosition, rest[i]));
    }
    EXPECT_TRUE(Near(Vector2(node.transform->localPosition()), node.defaultPosition));
    // Ten nodes stand 36 degrees apart, and the negative sign turns them clockwise: node 2 is at
    // -72 degrees.
    EXPECT_FLOAT_EQ(node.defaultAngles.z, -36.0f * static_cast<float>(i));
    // The body is checked in world space, so the ball's own position (2, 3) is added; the line
    // before last checked local space.
    EXPECT_TRUE(Near(node.rigidBody2D->position(), node.defaultPosition + Vector2(2, 3), 1e-5f));

    engine::Rigidbody2D* rb = node.rigidBody2D.get();
    // Nodes stay kinematic until Activate, so gravity and the springs cannot deform a ball that is
    // waiting.
    EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->sleepMode(), engine::RigidbodySleepMode2D::NeverSleep);
    EXPECT_EQ(rb->collisionDetectionMode(), engine::CollisionDetectionMode2D::Continuous);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1.0f);
    EXPECT_FLOAT_EQ(node.circleCollider2D->radius(), 0.1f);
    EXPECT_FLOAT_EQ(node.circleCollider2D->friction(), 0.6f);

    // Adding 9 instead of subtracting 1 keeps the index from going negative: node 0 gets 9 as its
    // previous node. Node 7's opposite is node 2.
    const int prev = (i + 9) % 10, next = (i + 1) % 10, opposite = (i + 5) % 10;
    EXPECT_EQ(node.springJoint2D_Left->connectedBody(), Body(ball, prev));
    EXPECT_EQ(node.springJoint2D_Center->connectedBody(), Body(ball, opposite));
    EXPECT_EQ(node.springJoint2D_Right->connectedBody(), Body(ball, next));
    EXPECT_EQ(node.distanceJoint2D->connectedBody(), Body(ball, prev));
    EXPECT_EQ(node.softbodyNode->pair.get(), &Node(ball, opposite));
    EXPECT_EQ(node.softbodyNode->rb.get(), rb);
    // A connected anchor is in the other body's space: it is where this node rests as seen from
    // its neighbour. Each node's frame turns with its place on the ring, so the same numbers fit
    // all ten: 0.3 * sin 36 = 0.176 and 0.3 * (cos 36 - 1) = -0.057.
    EXPECT_TRUE(Near(node.springJoint2D_Left->connectedAnchor(), {0.176f, -0.057f}));
    EXPECT_TRUE(Near(node.springJoint2D_Center->connectedAnchor(), {0, -0.6f}));
    EXPECT_TRUE(Near(node.springJoint2D_Right->connectedAnchor(), {-0.176f, -0.057f}));
    // The chord between neighbours: 2 * 0.3 * sin 18 = 0.185.
    EXPECT_FLOAT_EQ(node.distanceJoint2D->distance(), 0.185f);
    // The joint acts as a rope: it stops neighbours from drifting apart but lets them squeeze
    // together.
    EXPECT_TRUE(node.distanceJoint2D->maxDistanceOnly());
    // With auto-configuration on, the joint would derive its length and anchor from the bodies and
    // override the numbers above.
    EXPECT_FALSE(node.distanceJoint2D->autoConfigureDistance());
    EXPECT_FALSE(node.distanceJoint2D->autoConfigureConnectedAnchor());
    for (SpringJoint2D* spring : {node.springJoint2D_Left.get(), node.springJoint2D_Center.get(), node.springJoint2D_Right.get()}) {
      EXPECT_FALSE(spring->autoConfigureDistance());
      EXPECT_FLOAT_EQ(spring->frequency(), 10.0f);
      EXPECT_FLOAT_EQ(spring->dampingRatio(), 0.1f);
      EXPECT_TRUE(spring->isBuilt());
    }
  }
  EXPECT_TRUE(Near(Vector2(Node(ball, 1).transform->up()), {std::sin(36 * engine::Mathf::Deg2Rad), std::cos(36 * engine::Mathf::Deg2Rad)}, 1e-5f))
      << "each node's up axis points outward";
}

TEST_F(BallTest, SetRadiusReanchorsTheRingAndLeavesTheNodesAlone) {
  Player* ball = Ball();
  const Vector2 before = Body(ball, 3)->position();
  ball->SetRadius(0.8f);
  for (int i = 0; i < 10; ++i) {
    const Player::FrameElement& node = Node(ball, i);
    // Each expected value is the default one times (0.8 - 0.1) / (0.4 - 0.1) = 7/3, rounded: 0.176
    // gives 0.411, -0.057 gives -0.133, -0.6 gives -1.4 and 0.185 gives 0.432. Working afresh from
    // a ring radius of 0.7 would give -0.134 and 0.433, so the order of rounding and scaling
    // matters.
    EXPECT_TRUE(Near(node.springJoint2D_Left->connectedAnchor(), {0.411f, -0.133f}));
    EXPECT_TRUE(Near(node.springJoint2D_Right->connectedAnchor(), {-0.411f, -0.133f}));
    EXPECT_TRUE(Near(node.springJoint2D_Center->connectedAnchor(), {0, -1.4f}));
    EXPECT_FLOAT_EQ(node.distanceJoint2D->distance(), 0.432f);
    EXPECT_FLOAT_EQ(node.circleCollider2D->radius(), 0.1f);
  }
  // No step has run: SetRadius changes only the joints' targets, and the bodies are left for the
  // simulation to move.
  EXPECT_TRUE(Near(Body(ball, 3)->position(), before));
  EXPECT_FLOAT_EQ(Access::defaultRadius(*ball), 0.4f);
}

TEST_F(BallTest, OddRingPairsEachNodeWithTheOneFourOn) {
  Player* ball = Ball({0, 0}, 0.4f, 9);
  ASSERT_EQ(ball->list_FrameElements.size(), 9u);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(Node(ball, i).springJoint2D_Center->connectedBody(), Body(ball, (i + 4) % 9)) << "node " << i;
  // Across an odd ring no node sits exactly opposite, so the centre anchor is not a rest position.
  const Vector2 seen = Vector2(Node(ball, 4).transform->InverseTransformPoint(Vector3(Body(ball, 0)->position())));
  // Node 4 is 160 degrees round from node 0, so seen from there node 0 lies about 0.1 off the line
  // through the centre. The centre springs of an odd ring are therefore under strain even at rest.
  EXPECT_GT(Vector2::Distance(seen, Node(ball, 0).springJoint2D_Center->connectedAnchor()), 0.01f);
}

TEST_F(BallTest, NodesOfOneBallNeverCollideButOtherBallsDo) {
  Player* a = Ball({0, 0});
  Player* b = Ball({3, 0});
  auto* a0 = Node(a, 0).circleCollider2D.get();
  for (int j = 1; j < 10; ++j) EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(a0, Node(a, j).circleCollider2D.get()));
  for (int j = 0; j < 10; ++j) EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(a0, Node(b, j).circleCollider2D.get()));
  // Dropped onto the other one, the ball lands on it instead of falling through.
  Box({0, -1.5f}, {10, 1});
  b->transform()->SetPosition({0, 3, 0});
  // The bodies are placed as well as the transform, each at its rest offset, so the ring arrives 3
  // units up in its undeformed shape.
  for (auto& node : b->list_FrameElements) node->rigidBody2D->SetPosition(node->defaultPosition + Vector2(0, 3));
  a->Activate();
  b->Activate();
  float closest = 10;
  for (int i = 0; i < 120; ++i) {
    Step();
    // The minimum over the whole fall is kept, because a ball passing through would be close only
    // for a moment.
    closest = std::min(closest, Vector2::Distance(Vector2(a->GetBarycenter()), Vector2(b->GetBarycenter())));
  }
  // Two round balls just touching are 0.8 apart; one falling straight through would bring the
  // distance near 0. The limit between them allows for squashing.
  EXPECT_GT(closest, 0.45f) << "two balls of radius 0.4 squash against each other, never through";
}

TEST_F(BallTest, BuildPaintsTheSkinMaterialWhite) {
  engine::GameObject* go = engine::GameObject::Create("Player");
  // Made by hand because the material has to be in place before the first step builds the ring. It
  // starts red so that white can only come from the build.
  Player* ball = go->AddComponent<Player>();
  ball->material = std::make_shared<engine::Material>();
  ball->material->SetColor("_Color", engine::Color::red());
  Step();
  EXPECT_EQ(ball->material->GetColor("_Color"), engine::Color::white());
}

TEST_F(BallTest, RoundDecKeepsThreeDecimalsWithHalvesToEven) {
  struct Case {
    float in, out;
  };
  // 0.0625 and 0.1875 are exact in binary, so scaling by 1000 gives true halves: 62.5 goes to 62
  // and 187.5 to 188. -0.0004 may come out as negative zero, which compares equal to 0.
  const Case cases[] = {
      {0.0625f, 0.062f}, {0.1875f, 0.188f}, {-0.0625f, -0.062f}, {-0.1875f, -0.188f}, {2.0005f, 2.0f},
      {0.1234f, 0.123f}, {0.12351f, 0.124f}, {-0.0004f, 0.0f},   {1000.5f, 1000.5f},   {0.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(Player::RoundDec(c.in), c.out) << c.in;
  // NaN never equals itself, so it cannot sit in the table above.
  EXPECT_TRUE(std::isnan(Player::RoundDec(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(Player::RoundDec(Vector2(0.0625f, 0.1875f)), Vector2(0.062f, 0.188f));
  const Vector3 v = Player::RoundDec(Vector3(0.0625f, 0.1875f, -0.0625f));
  EXPECT_EQ(v.x, 0.062f);
  EXPECT_EQ(v.y, 0.188f);
  EXPECT_EQ(v.z, -0.062f);
}

TEST_F(BallTest, ResetToDefaultReplacesTheNodes) {
  Player* ball = Ball();
  ball->Activate();
  // The reference shows whether the object itself died; the list alone could not tell replaced
  // nodes from reused ones.
  engine::Ref<engine::GameObject> oldNode = Node(ball, 0).gameObject;
  ball->ResetToDefault();
  EXPECT_FALSE(oldNode) << "the old node objects are destroyed at once";
  EXPECT_FALSE(Access::isActive(*ball));
  // Ten and not twenty: the old nodes have left the parent by the time the new ones are counted.
  EXPECT_EQ(ball->transform()->childCount(), 10);
  EXPECT_EQ(Body(ball, 0)->bodyType(), engine::RigidbodyType2D::Kinematic);
  // Must reach the new nodes' joints, not those of the ring just thrown away.
  ball->SetDistanceJointsState(false);
  for (auto& node : ball->list_FrameElements) EXPECT_FALSE(node->distanceJoint2D->enabled());
}

TEST_F(BallTest, ActivationAndTheSecondStepWakeTheRing) {
  Player* ball = Ball();
  // The helper has already run one step, so the next one is the second.
  EXPECT_EQ(Access::fixedFrame(*ball), 1);
  // Switching one node off is a probe: if it comes back on, something in the step woke the ring.
  Node(ball, 3).gameObject->SetActive(false);
  Step();
  EXPECT_EQ(Access::fixedFrame(*ball), 2);
  EXPECT_TRUE(Node(ball, 3).gameObject->activeSelf()) << "InitPhys2D on the second step";
  Node(ball, 3).gameObject->SetActive(false);
  Step();
  EXPECT_FALSE(Node(ball, 3).gameObject->activeSelf()) << "and only then";
  // Put back by hand, since the steps no longer do it.
  Node(ball, 3).gameObject->SetActive(true);
  ball->Activate();
  EXPECT_TRUE(Access::isActive(*ball));
  for (auto& node : ball->list_FrameElements) EXPECT_EQ(node->rigidBody2D->bodyType(), engine::RigidbodyType2D::Dynamic);
}

TEST_F(BallTest, UnbuildableAndTooSmallRingsAreReportedAndNeverCrash) {
  {
    engine::LogCapture log;
    Player* none = Ball({0, 0}, 0.4f, 0, "Empty");
    EXPECT_TRUE(none->list_FrameElements.empty());
    EXPECT_TRUE(log.Contains("details must be at least 1")) << "names the problem";
    EXPECT_TRUE(log.Contains("Empty")) << "and the object";
    Step(3);
    // One report from the step inside the helper and three from here. A ball with no nodes keeps
    // stepping and reporting.
    EXPECT_EQ(log.Count("Недостаточно точек для анализа. Object: Empty"), 4);
    // The radius equals the node radius of 0.1, which leaves a ring radius of 0.
    Player* flat = Ball({0, 0}, 0.1f, 10, "Flat");
    EXPECT_TRUE(flat->list_FrameElements.empty());
    EXPECT_TRUE(log.Contains("radius must be above the node radius")) << "a ring of no size is not built";
    // Both are removed at once so they cannot go on logging while the two-node ball is measured.
    Object::DestroyImmediate(none->gameObject());
    Object::DestroyImmediate(flat->gameObject());
  }
  engine::LogCapture log;
  Player* two = Ball({3, 0}, 0.4f, 2, "Two");
  two->Activate();
  Step(2);
  // One report from the helper's step and two from here. Unlike the rings above, this one is built
  // and activated, but two nodes are still too few for the analysis.
  EXPECT_EQ(log.Count("Недостаточно точек для анализа. Object: Two"), 3) << "once a step, naming the ball";
  EXPECT_EQ(Player::GetSqeezeDirection(two->list_FrameElements), Vector2());
  // A null list is accepted and gives the same zero vector as a list that is too short.
  EXPECT_EQ(Player::GetSqeezeDirection(nullptr), Vector2());
}

}  // namespace
}  // namespace balltest
