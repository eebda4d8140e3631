// The rock mesh built from a real polygon collider on a real object: the inset and rim offsets
// on a square in both orders, the resampling along world-space segments, the fixed-seed rim
// noise, the rounding written back to the collider, and a path too short to be a rock.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/RockProcedural.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::RockProcedural;

const std::vector<Vector2> kSquareCcw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Vector2> kSquareCw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

class RockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(true);
    engine::Engine::Get().scenes().SetActiveScene(engine::Engine::Get().scenes().CreateScene("Level"));
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::SetQuiet(false);
  }

  /// A rock object as a level holds it, built by its first frame.
  RockProcedural* Rock(const std::vector<Vector2>& path, float scale = 1.0f, const char* name = "Rock") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalScale({scale, scale, 1});
    go->AddComponent<engine::PolygonCollider2D>()->SetPath(0, path);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    auto* rock = go->AddComponent<RockProcedural>();
    engine::Engine::Get().Step();
    return rock;
  }
  static const engine::Mesh& MeshOf(RockProcedural* rock) {
    return *rock->GetComponent<engine::MeshFilter>()->drawMesh();
  }
  /// The rim sample and inset sample that came from path point `i` (samples are in path order,
  /// each corner followed by the interior samples of its segment).
  static Vector2 Rim(const engine::Mesh& m, int sample) { return Vector2(m.vertices()[2 * sample]); }
  static Vector2 Inset(const engine::Mesh& m, int sample) { return Vector2(m.vertices()[2 * sample + 1]); }
};

::testing::AssertionResult Near(Vector2 a, Vector2 b, float tol = 1e-5f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " is not " << b.ToString();
}

float SignedArea(const std::vector<Vector3>& v, int a, int b, int c) {
  return (v[b].x - v[a].x) * (v[c].y - v[a].y) - (v[b].y - v[a].y) * (v[c].x - v[a].x);
}

// The unit square's rim segments are 1.04 long: floor(1.04 / 0.2) = 5, so four interior samples
// each, and the corners sit at samples 0, 5, 10, 15.
constexpr int kSamples = 20;
constexpr int kCornerStride = 5;

TEST_F(RockTest, CounterClockwiseSquareInsetsTheFillAndPutsTheRimJustOutside) {
  const engine::Mesh& m = MeshOf(Rock(kSquareCcw));
  ASSERT_EQ(m.vertexCount(), 2 * kSamples);
  const Vector2 corner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Vector2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int c = 0; c < 4; ++c) {
    const int s = c * kCornerStride;
    EXPECT_TRUE(Near(Inset(m, s), corner[c] + inward[c] * 0.2f)) << "corner " << c;
    // The rim corner lies on the mitre line, 0.03 outside before the noise moves it along that
    // line by at most 0.04.
    const Vector2 out = Rim(m, s) - corner[c];
    EXPECT_NEAR(out.x * inward[c].y - out.y * inward[c].x, 0.0f, 1e-5f) << "corner " << c;
    EXPECT_LT(Vector2::Dot(out, inward[c]), 0.0f) << "corner " << c;
    EXPECT_LE(out.magnitude(), 0.03f + 0.04f);
  }
  // Interior samples of the bottom edge: evenly along it, 0.2 inside.
  for (int k = 1; k < kCornerStride; ++k) EXPECT_NEAR(Inset(m, k).y, 0.2f, 1e-5f);
}

TEST_F(RockTest, CounterClockwiseSquareFacesTheCameraWithBandAndFill) {
  const engine::Mesh& m = MeshOf(Rock(kSquareCcw));
  const auto& t = m.triangles();
  // 3V indices of band, then (N - 2) fill triangles over the inset samples.
  ASSERT_EQ(t.size(), static_cast<size_t>(3 * 2 * kSamples + 3 * (kSamples - 2)));
  for (size_t i = 0; i < t.size(); i += 3)
    EXPECT_LE(SignedArea(m.vertices(), t[i], t[i + 1], t[i + 2]), 1e-7f) << "triangle " << i / 3;
  for (size_t i = 3 * 2 * kSamples; i < t.size(); ++i) EXPECT_EQ(t[i] % 2, 1) << "the fill uses inset vertices";
  for (int s = 0; s < kSamples; ++s) {
    EXPECT_EQ(m.uv()[2 * s], Vector2(0.4f * s, 1)) << s;
    EXPECT_EQ(m.uv()[2 * s + 1], Vector2(0.4f * s, 0)) << s;
    EXPECT_FLOAT_EQ(m.vertices()[2 * s].z, 0.1f);
  }
  EXPECT_EQ(m.normals(), std::vector<Vector3>(m.vertices().size(), Vector3(0, 0, -1)));
  EXPECT_TRUE(m.TriangleError().empty());
}

TEST_F(RockTest, ClockwiseSquareTurnsTheRockInsideOut) {
  const engine::Mesh& m = MeshOf(Rock(kSquareCw));
  // The rim is now inside, its segments 0.96 long: three interior samples each.
  constexpr int kCwStride = 4;
  ASSERT_EQ(m.vertexCount(), 2 * 4 * kCwStride);
  // Path order (0,0), (0,1), (1,1), (1,0): the inset goes outside, the rim inside.
  const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Vector2 outward[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int c = 0; c < 4; ++c) {
    const int s = c * kCwStride;
    EXPECT_TRUE(Near(Inset(m, s), corner[c] + outward[c] * 0.2f)) << "corner " << c;
    EXPECT_LT(Vector2::Dot(Rim(m, s) - corner[c], outward[c]), 0.0f) << "corner " << c;
  }
  // The whole rim lies inside the collider and the fill spills past it.
  for (int s = 0; s < m.vertexCount() / 2; ++s) {
    EXPECT_GT(Rim(m, s).x, 0.0f);
    EXPECT_LT(Rim(m, s).x, 1.0f);
  }
}

TEST_F(RockTest, CollinearPointIsOffsetStraightSideways) {
  const engine::Mesh& m = MeshOf(Rock({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}));
  // The edges through (0.5, 0) are parallel, so its mitre is exactly one unit to the side.
  // Samples: corner 0 and its segment's interior (0.5 long: count 2, one interior), then (0.5, 0).
  EXPECT_TRUE(Near(Inset(m, 2), {0.5f, 0.2f}));
}

struct Resampling {
  float scale;
  int samples;
  friend void PrintTo(const Resampling& r, std::ostream* os) { *os << "scale " << r.scale; }
};

class RockResampling : public RockTest, public ::testing::WithParamInterface<Resampling> {};

TEST_P(RockResampling, SamplesEveryFifthOfAWorldUnit) {
  // Spacing is measured in the world: a scaled-down square has shorter segments.
  EXPECT_EQ(MeshOf(Rock(kSquareCcw, GetParam().scale)).vertexCount(), 2 * GetParam().samples);
}

// Rim segment length 1.0424 x scale: 0.313 and 0.396 (count 1) add nothing, 0.417 (count 2) one
// sample, 1.04 (count 5) four, 2.08 (count 10) nine.
INSTANTIATE_TEST_SUITE_P(Scales, RockResampling,
                         ::testing::Values(Resampling{0.3f, 4}, Resampling{0.38f, 4}, Resampling{0.4f, 8},
                                           Resampling{1.0f, 20}, Resampling{2.0f, 40}));

TEST_F(RockTest, RimNoiseIsTheSameEveryBuildAndLeavesTheSharedRandomAlone) {
  engine::Random::InitState(77);
  const engine::Random::State before = engine::Random::state();
  RockProcedural* rock = Rock(kSquareCcw);
  EXPECT_EQ(engine::Random::state(), before);

  const std::vector<Vector3> first = MeshOf(rock).vertices();
  rock->OnColliderUpdate();
  EXPECT_EQ(MeshOf(rock).vertices(), first);
  EXPECT_EQ(engine::Random::state(), before);
  // The noise does move the rim: not every rim sample sits exactly 0.03 off the collider edge.
  int moved = 0;
  for (int s = 1; s < kCornerStride; ++s)
    if (std::fabs(first[2 * s].y + 0.03f) > 1e-4f) ++moved;
  EXPECT_GT(moved, 0);
}

TEST_F(RockTest, ColliderKeepsThePathRoundedToThreeDecimals) {
  RockProcedural* rock = Rock({{0.0625f, 0}, {1.12345f, 0}, {1, 1.0006f}, {0, 1}});
  const auto& path = rock->GetComponent<engine::PolygonCollider2D>()->GetPath(0);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_FLOAT_EQ(path[0].x, 0.062f);  // an exact half goes to the even neighbour
  EXPECT_FLOAT_EQ(path[1].x, 1.123f);
  EXPECT_FLOAT_EQ(path[2].y, 1.001f);
}

TEST_F(RockTest, PathOfFewerThanThreePointsBuildsNoMeshAndNamesTheRock) {
  engine::LogCapture log;
  RockProcedural* rock = Rock({{0, 0}, {1, 0}}, 1.0f, "ThinRock");
  EXPECT_EQ(rock->GetComponent<engine::MeshFilter>()->drawMesh(), nullptr);
  EXPECT_EQ(rock->lastMesh(), nullptr);
  EXPECT_TRUE(log.Contains("ThinRock"));
}

TEST(RockGetCross, IntersectsLinesAndFallsBackToDest0WhenParallel) {
  struct Case {
    Vector2 s0, d0, s1, d1, expected;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, {0.5f, -1}, {0.5f, 1}, {0.5f, 0}},  // crossing inside both segments
      {{0, 0}, {1, 1}, {3, 0}, {3, 1}, {3, 3}},             // crossing beyond the segments
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 0}},             // parallel
      {{0, 0}, {1, 0}, {2, 0.00005f}, {3, 0}, {1, 0}},      // all but parallel
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(RockProcedural::GetCross(c.s0, c.d0, c.s1, c.d1), c.expected));
}

}  // namespace
