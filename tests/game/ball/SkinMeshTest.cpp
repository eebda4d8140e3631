// The ball's skin: the fan mesh the build makes, the corner cutting, and the skin pass that
// stretches the fan around the ring every frame (following it when it moves and squashes), with
// the ball's colour on the skin and the glow.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SkinFixture.h"
#include "game/toolkit/Sys.h"

namespace skintest {

TEST_F(SkinTest, BuildMakesAFanOfSixSidesPerNode) {
  for (int details : {10, 6, 13}) {
    Player* p = SkinnedBall({0, 0}, details, "Ball" + std::to_string(details));
    const engine::Mesh& m = SkinMesh(p);
    const int S = 6 * details;
    ASSERT_EQ(m.vertexCount(), S + 1) << details;
    std::vector<int> fan;
    for (int c = 2; c <= S; ++c) fan.insert(fan.end(), {0, c - 1, c});
    fan.insert(fan.end(), {0, S, 1});
    EXPECT_EQ(m.triangles(), fan) << details;
  }
}

TEST_F(SkinTest, CreationDiscHasOutwardNormalsAndUnitCircleUv) {
  Player* p = SkinnedBall();
  p->skin->CreateMesh(60, 0.4f);  // the disc as the build leaves it, before a skin pass
  const engine::Mesh& m = SkinMesh(p);
  ASSERT_EQ(m.vertexCount(), 61);
  EXPECT_EQ(m.vertices()[0], Vector3(0, 0, 0));
  EXPECT_EQ(m.normals()[0], Vector3(0, 0, 0));
  EXPECT_EQ(m.uv()[0], Vector2(0, 0));
  for (int i = 1; i <= 60; ++i) {
    const float angle = 6.0f * static_cast<float>(i - 1) * engine::Mathf::Deg2Rad;  // clockwise from +y
    const Vector3 expected(std::sin(angle) * 0.2f, std::cos(angle) * 0.2f, 0);
    EXPECT_TRUE(balltest::Near(Vector2(m.vertices()[i]), Vector2(expected), 1e-5f)) << i;
    EXPECT_TRUE(balltest::Near(Vector2(m.normals()[i]), Vector2(expected * 5.0f), 1e-5f)) << i;
    EXPECT_EQ(m.uv()[i], Vector2(m.normals()[i])) << i;
  }
  EXPECT_EQ(m.colors(), std::vector<Color>(61, kBallColor));
}

TEST_F(SkinTest, SkinPassLaysTheRimAlongTheSmoothedNodeOutline) {
  Player* p = SkinnedBall({1, 2});
  Step();
  EXPECT_TRUE(balltest::Near(Vector2(p->playerSkin->transform()->position()), Vector2(p->barycenter)));
  const engine::Mesh& m = SkinMesh(p);
  EXPECT_EQ(m.vertices()[0], Vector3(0, 0, 0));
  // The last rim vertex closes the loop on the first smoothed point, pushed out by 6 %.
  const std::vector<Vector2> smooth = PlayerSkin::SmoothShape(NodeOutline(p), 2);
  EXPECT_TRUE(balltest::Near(Vector2(m.vertices()[60]), smooth[0] * 1.06f, 1e-4f));
  // At rest the outline is the ball's 0.4 circle, a little inside it after the corner cutting.
  for (int j = 1; j <= 60; ++j) {
    const float r = Vector2(m.vertices()[j]).magnitude();
    EXPECT_GT(r, 0.38f * 1.06f) << j;
    EXPECT_LT(r, 0.40f * 1.06f + 1e-4f) << j;
  }
  // Equal arc-length steps: neighbouring rim vertices are evenly spaced around the loop.
  float shortest = 1, longest = 0;
  for (int j = 1; j < 60; ++j) {
    const float d = Vector2::Distance(Vector2(m.vertices()[j]), Vector2(m.vertices()[j + 1]));
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  EXPECT_LT(longest - shortest, 0.004f);
}

TEST_F(SkinTest, SkinFollowsTheRingWhenItMovesAndSquashes) {
  Player* p = SkinnedBall();
  // Press the ring into a wide ellipse: node centres on x = 0.5 sin, y = 0.15 cos.
  const int n = static_cast<int>(p->list_FrameElements.size());
  for (int i = 0; i < n; ++i) {
    const float a = 360.0f / n * static_cast<float>(i) * engine::Mathf::Deg2Rad;
    Body(p, i)->SetPosition({3 + 0.5f * std::sin(a), -1 + 0.15f * std::cos(a)});
  }
  Step();
  EXPECT_TRUE(balltest::Near(Vector2(p->playerSkin->transform()->position()), {3, -1}, 1e-4f));
  const engine::Bounds b = SkinMesh(p).bounds();
  EXPECT_GT(b.extents.x / b.extents.y, 1.9f) << "the skin is as flat as the ring";
  const std::vector<Vector2> smooth = PlayerSkin::SmoothShape(NodeOutline(p), 2);
  EXPECT_TRUE(balltest::Near(Vector2(SkinMesh(p).vertices()[60]), smooth[0] * 1.06f, 1e-4f));
}

TEST_F(SkinTest, BallColourReachesSkinAndGlowEveryFrame) {
  Player* p = SkinnedBall();
  const Color red(1, 0.1f, 0.1f, 1);
  p->color = red;
  Step();
  EXPECT_EQ(SkinMesh(p).colors(), std::vector<Color>(61, red));
  EXPECT_EQ(p->glowMesh->color, red);
  EXPECT_EQ(p->glowMesh->transform()->parent(), p->playerSkin->transform()) << "the glow rides on the skin";
}

TEST_F(SkinTest, BallWithoutSkinObjectLogsAndStillSteps) {
  engine::LogCapture log;
  Player* p = Ball({0, 0}, 0.4f, 10, "Bare");
  Step(3);
  EXPECT_TRUE(log.Contains("Bare"));
  EXPECT_EQ(log.Count("playerSkin"), 1) << "said once, not every frame";
  EXPECT_EQ(p->list_FrameElements.size(), 10u);
}

TEST(SkinSmoothShape, CutsEveryCornerAtAQuarterAndThreeQuarters) {
  const std::vector<Vector2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_EQ(PlayerSkin::SmoothShape(square, 1),
            (std::vector<Vector2>{{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}}));
  struct Case {
    size_t points;
    int iterations;
    size_t expected;
  };
  for (const Case& c : {Case{10, 2, 40}, Case{10, 0, 10}, Case{3, 3, 24}, Case{0, 2, 0}}) {
    std::vector<Vector2> loop;
    for (size_t i = 0; i < c.points; ++i) loop.push_back(game::Sys::PointOnCircle(36.0f * i));
    EXPECT_EQ(PlayerSkin::SmoothShape(loop, c.iterations).size(), c.expected) << c.points << " x" << c.iterations;
  }
}

}  // namespace skintest
