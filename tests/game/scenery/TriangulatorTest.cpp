// Ear clipping of the rock's fill: every simple outline, in either order, is covered exactly by
// n - 2 camera-facing (clockwise) triangles; degenerate and crossing outlines give what they can.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/scenery/Triangulator.h"

namespace {

using engine::Vector2;
using game::Triangulator;

float SignedArea(Vector2 a, Vector2 b, Vector2 c) { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); }

float PolygonArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
  return std::fabs(a) * 0.5f;
}

struct Outline {
  std::string name;
  std::vector<Vector2> points;
};

std::vector<Vector2> Reversed(std::vector<Vector2> p) { return {p.rbegin(), p.rend()}; }

class TriangulatorCover : public ::testing::TestWithParam<Outline> {};

TEST_P(TriangulatorCover, CoversTheOutlineWithClockwiseTriangles) {
  const auto& points = GetParam().points;
  const std::vector<int> tris = Triangulator(points).Triangulate();
  ASSERT_EQ(tris.size(), 3 * (points.size() - 2));
  float covered = 0;
  for (size_t t = 0; t < tris.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) ASSERT_LT(tris[t + k], static_cast<int>(points.size()));
    const float a = SignedArea(points[tris[t]], points[tris[t + 1]], points[tris[t + 2]]);
    EXPECT_LT(a, 0.0f) << "triangle " << t / 3 << " is not clockwise";
    covered += -a;
  }
  EXPECT_NEAR(covered, PolygonArea(points), 1e-4f);
}

const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Vector2> kNotch{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // a U
const std::vector<Vector2> kArrow{{0, 0}, {2, 1}, {0, 2}, {0.8f, 1}};  // one reflex corner

INSTANTIATE_TEST_SUITE_P(Outlines, TriangulatorCover,
                         ::testing::Values(Outline{"TriangleCcw", {{0, 0}, {1, 0}, {0, 1}}},
                                           Outline{"SquareCcw", kSquare}, Outline{"SquareCw", Reversed(kSquare)},
                                           Outline{"UShapeCcw", kNotch}, Outline{"UShapeCw", Reversed(kNotch)},
                                           Outline{"ArrowCcw", kArrow}, Outline{"ArrowCw", Reversed(kArrow)}),
                         [](const auto& info) { return info.param.name; });

TEST(Triangulator, ThreePointsGiveOneTriangle) {
  EXPECT_EQ(Triangulator(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}}).Triangulate().size(), 3u);
}

TEST(Triangulator, FewerThanThreePointsGiveNothing) {
  EXPECT_TRUE(Triangulator(std::vector<Vector2>{}).Triangulate().empty());
  EXPECT_TRUE(Triangulator(std::vector<Vector2>{{0, 0}, {1, 1}}).Triangulate().empty());
}

TEST(Triangulator, CollinearPointIsWorkedAround) {
  // (2, 0) is a flat corner, never an ear itself, and it lies on the edge of the ears next to
  // it (points on an edge count as inside): the outline still triangulates fully and cleanly.
  const std::vector<Vector2> points{{0, 0}, {2, 0}, {4, 0}, {4, 2}, {0, 2}};
  const std::vector<int> tris = Triangulator(points).Triangulate();
  ASSERT_EQ(tris.size(), 9u);
  for (size_t t = 0; t < tris.size(); t += 3)
    EXPECT_LT(SignedArea(points[tris[t]], points[tris[t + 1]], points[tris[t + 2]]), 0.0f);
}

TEST(Triangulator, ACrossingOutlineGivesTheEarsFoundInTheOrderFound) {
  // A bow tie: its two lobes cannot both be cut; the search gives up and returns what it has,
  // still counter-clockwise (not turned round).
  const std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
  const std::vector<int> tris = Triangulator(bowTie).Triangulate();
  ASSERT_LT(tris.size(), 3 * (bowTie.size() - 2));
  ASSERT_GE(tris.size(), 3u) << "the ear at the convex tip is still found";
  for (size_t t = 0; t < tris.size(); t += 3)
    EXPECT_GT(SignedArea(bowTie[tris[t]], bowTie[tris[t + 1]], bowTie[tris[t + 2]]), 0.0f);
}

}  // namespace
