// The trail: path recording during a run (spacing, the game-state gate, the 5000-point cap),
// the dot mesh a stopped run leaves under the trail container, and the stop when the ball
// leaves the view, driven through the real frame loop with a real GameController.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/render/Camera.h"
#include "game/ball/DotTrail.h"
#include "game/core/GameController.h"

namespace skintest {

class TrailTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ZeroGravity();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    cam->SetAspect(16.0f / 9.0f);
    engine::GameObject* controller = engine::GameObject::Create("GameController");
    container = engine::GameObject::Create("Trails", controller->transform());
    game::GameController* gc = controller->AddComponent<game::GameController>();
    gc->trailContainer = container->transform();
    game::Globals::gameState = game::State::gameStarted;
  }

  /// A ball that has started recording at `at`.
  Player* RecordingBall(Vector2 at = {0, 0}) {
    Player* p = SkinnedBall(at);
    p->StartDrawTrail();
    return p;
  }
  /// Moves the ball to `to` and runs one frame.
  void MoveTo(Player* p, Vector2 to) {
    p->Teleport(to);
    Step();
  }
  engine::GameObject* Trail(const std::string& ballName = "Player") const {
    return container->FindChild("Trail_" + ballName);
  }
  static const engine::Mesh& TrailMesh(engine::GameObject* trail) {
    return *trail->GetComponent<engine::MeshFilter>()->drawMesh();
  }

  engine::GameObject* container = nullptr;
};

TEST_F(TrailTest, StoppedRunLeavesDotsEveryFifthOfAUnitUnderTheContainer) {
  Player* p = RecordingBall();
  // Points at x = 0.25, 0.5, 0.75: a path of length 0.5 gets dots at 0, 0.2 and 0.4.
  for (float x : {0.25f, 0.5f, 0.75f}) MoveTo(p, {x, 0});
  p->StopDrawTrail();
  engine::GameObject* trail = Trail();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->transform()->position(), Vector3(0, 0, 0));
  const engine::Mesh& m = TrailMesh(trail);
  ASSERT_EQ(m.vertexCount(), 12);
  const float y = p->barycenter.y;
  const float xs[3] = {0.25f, 0.45f, 0.65f};
  for (int d = 0; d < 3; ++d) {
    const Vector2 c(xs[d], y);
    EXPECT_TRUE(balltest::Near(Vector2(m.vertices()[4 * d]), c + Vector2(-0.04f, 0.04f), 1e-4f)) << d;
    EXPECT_TRUE(balltest::Near(Vector2(m.vertices()[4 * d + 2]), c + Vector2(0.04f, -0.04f), 1e-4f)) << d;
  }
  EXPECT_EQ(trail->GetComponent<engine::MeshRenderer>()->sharedMaterial(), p->mat_Trail);
}

TEST_F(TrailTest, ShortOrUnrecordedRunsLeaveNoDots) {
  struct Case {
    const char* what;
    std::vector<Vector2> moves;
    int state;
    bool trailObject;
    int vertices;
  };
  const Case cases[] = {
      {"never more than 0.2 from the start", {{0.1f, 0}, {0.2f, 0}, {0.15f, 0.1f}}, game::State::gameStarted, false, 0},
      {"exactly one point: an object with an empty mesh", {{0.3f, 0}}, game::State::gameStarted, true, 0},
      {"placing effectors records nothing", {{0.5f, 0}, {1, 0}, {1.5f, 0}}, game::State::gameLoaded, false, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    game::Globals::gameState = c.state;
    const std::string name = "Ball" + std::to_string(n++);
    Player* p = SkinnedBall({0, 0}, 10, name);
    p->StartDrawTrail();
    for (Vector2 at : c.moves) MoveTo(p, at);
    p->StopDrawTrail();
    engine::GameObject* trail = Trail(name);
    EXPECT_EQ(trail != nullptr, c.trailObject) << c.what;
    if (trail) {
      EXPECT_EQ(TrailMesh(trail).vertexCount(), c.vertices) << c.what;
    }
    engine::Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(TrailTest, RecordingStopsAtFiveThousandPoints) {
  Player* p = RecordingBall();
  for (int i = 1; i <= 5010; ++i) MoveTo(p, {i % 2 ? 0.25f : 0.0f, 0});
  MoveTo(p, {3, 0});  // past the cap: not recorded
  p->StopDrawTrail();
  const engine::Mesh& m = TrailMesh(Trail());
  ASSERT_GT(m.vertexCount(), 0);
  for (const Vector3& v : m.vertices()) ASSERT_LT(v.x, 0.3f);
}

TEST(SkinDotTrail, LaysOneDotPerStepBelowThePathLength) {
  struct Case {
    std::vector<Vector2> path;
    int dots;
  };
  const Case cases[] = {
      {{{0, 0}, {0.5f, 0}}, 3},            // 0, 0.2, 0.4
      {{{0, 0}, {0.4f, 0}}, 2},            // 0.4 itself is not below the length
      {{{0, 0}, {0.3f, 0}, {0.3f, 0.11f}}, 3},  // length 0.41, around a corner
      {{{1, 1}}, 0},                       // one point has no length
      {{}, 0},
  };
  for (const Case& c : cases) {
    const auto m = game::DotTrail::BuildMesh(c.path, 0.2f, 0.04f, Color::white());
    EXPECT_EQ(m->vertexCount(), 4 * c.dots) << c.path.size() << " points";
    EXPECT_EQ(m->triangles().size(), static_cast<size_t>(6 * c.dots));
  }
}

TEST(SkinDotTrail, DotLayoutMatchesTheTrailMaterial) {
  const Color green(0, 1, 0, 0.5f);
  const auto m = game::DotTrail::BuildMesh(std::vector<Vector2>{{1, 2}, {1, 2.3f}}, 0.2f, 0.04f, green);
  ASSERT_EQ(m->vertexCount(), 8);
  EXPECT_EQ(std::vector<Vector3>(m->vertices().begin(), m->vertices().begin() + 4),
            (std::vector<Vector3>{{0.96f, 2.04f, 0}, {1.04f, 2.04f, 0}, {1.04f, 1.96f, 0}, {0.96f, 1.96f, 0}}));
  EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(std::vector<Vector2>(m->uv().begin(), m->uv().begin() + 4),
            (std::vector<Vector2>{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}));
  EXPECT_EQ(m->colors(), std::vector<Color>(8, green));
}

// The view is 10 x 17.78 units around the origin; the run stops once the ball is more than one
// unit beyond an edge, in the same frame.
struct ViewCase {
  const char* name;
  Vector2 at;
  bool stops;
  friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

class LeavingTheView : public TrailTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(LeavingTheView, StopsTheRunOneUnitPastAnEdge) {
  Player* p = RecordingBall({0, 0});
  MoveTo(p, GetParam().at);
  // The stop turned the recorded path (one point) into a trail object.
  EXPECT_EQ(Trail() != nullptr, GetParam().stops);
}

constexpr float kHalfWidth = 5.0f * 16.0f / 9.0f;
INSTANTIATE_TEST_SUITE_P(
    Edges, LeavingTheView,
    ::testing::Values(ViewCase{"AboveTop", {0, 6.05f}, true}, ViewCase{"BelowBottom", {0, -6.05f}, true},
                      ViewCase{"RightOfRight", {kHalfWidth + 1.05f, 0}, true},
                      ViewCase{"LeftOfLeft", {-kHalfWidth - 1.05f, 0}, true},
                      ViewCase{"WithinTopMargin", {0, 5.95f}, false},
                      ViewCase{"WithinSideMargin", {kHalfWidth + 0.95f, 3}, false}),
    [](const auto& info) { return info.param.name; });

TEST(SkinViewTest, MeasuresFromTheOriginWithAOneUnitMargin) {
  EXPECT_TRUE(PlayerSkin::IsOutsideView({0, 6.01f}, {10, 5}));
  EXPECT_FALSE(PlayerSkin::IsOutsideView({10.99f, -5.99f}, {10, 5}));
  EXPECT_TRUE(PlayerSkin::IsOutsideView({-11.01f, 0}, {10, 5}));
}

}  // namespace skintest
