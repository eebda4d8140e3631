// Outlines Box2D cannot hold are refused with the reason; good ones, concave included, become
// convex pieces of at most 8 vertices that cover exactly the outline.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PolygonDecomposer.h"

namespace physicstest {
namespace {

using engine::PolygonDecomposer;
using engine::Vector2;
using Outline = std::vector<Vector2>;

// Takes the cross product of each pair of consecutive edges, wrapping round at the end, and
// refuses a right turn. A counter-clockwise unit square gives 1 at each corner; the same square
// clockwise gives -1 and fails. The small negative bound lets straight corners through despite
// rounding.
bool Convex(const Outline& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
  }
  return true;
}

// A rock-like star: `n` points at a radius that wobbles, concave in many places.
Outline Rock(int n, float wobble) {
  Outline out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::Mathf::PI * i / n;
    // With a wobble of 0.6 the radius stays at 1.1 or more. As it is positive and the angle only
    // grows, the outline runs counter-clockwise and cannot cross itself.
    float r = 2 + wobble * std::sin(7.0f * a) + 0.3f * std::cos(3.0f * a);
    out.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return out;
}

TEST(PolygonDecomposerTest, RefusesOutlinesBox2DCannotHold) {
  struct Case {
    const char* what;
    Outline outline;
    const char* reason;
  };
  // Points and edges count from 0, and edge i starts at point i. In the figure eight, edge 0 from
  // (0, 0) to (2, 2) meets edge 2 from (2, 0) to (0, 2) at (1, 1). Its two halves cancel to zero
  // area, yet the crossing is the reason expected, not the missing area. The bow tie crosses too
  // but keeps a net area of 1.
  const Case cases[] = {
      {"two points", {{0, 0}, {1, 0}}, "at least 3 points"},
      {"not a number", {{0, 0}, {1, std::nanf("")}, {0, 1}}, "point 1 is not a finite number"},
      {"repeated point", {{0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 1}}, "points 1 and 3 are the same"},
      {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "no area"},
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 3}}, "cross"},
      {"figure eight of no area", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "crosses itself (edges 0 and 2 cross)"},
      {"spike folding back", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 3}, {1, 2.5f}}, "fold back"},
      {"loop touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0.0f}, {0, 4}}, "cross"},
  };
  for (const Case& c : cases) {
    std::string problem = PolygonDecomposer::Validate(c.outline);
    // An accepted outline gives an empty string, which contains none of the reasons, so it fails
    // here as well.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": \"" << problem << "\"";
  }
}

TEST(PolygonDecomposerTest, PiecesAreConvexSmallAndCoverTheOutline) {
  Outline notch = {{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}};
  // The same shape wound the other way; its pieces must still come out counter-clockwise.
  Outline clockwise(notch.rbegin(), notch.rend());
  Outline water;  // a flat surface: many points on one straight edge
  // 41 points from x = -2 to 2. With the two lower corners the outline has 43, yet one piece of at
  // most 8 vertices is expected, so the points along the straight edge have to go.
  for (int i = 0; i <= 40; ++i) water.emplace_back(i * 0.1f - 2, 0.5f);
  water.emplace_back(2, -0.5f);
  water.emplace_back(-2, -0.5f);
  Outline comb = {{0, 0}, {9, 0}, {9, 3}};
  // Walks back from right to left, adding a valley at height 1 and a tip at height 3 each time: 21
  // points in all.
  for (int t = 8; t >= 0; --t) {
    comb.emplace_back(t + 0.5f, 1);
    comb.emplace_back(static_cast<float>(t), 3);
  }
  const struct {
    const char* what;
    Outline outline;
    // Triangles alone would exceed most of these limits: n points give n - 2 of them, so 38 for
    // the rock against 20 and 6 for the notch against 4. Pieces must be merged.
    int maxPieces;
  } cases[] = {{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
               {"notch", notch, 4},
               {"notch clockwise", clockwise, 4},
               {"flat water", water, 1},
               {"comb", comb, 20},
               {"40-point rock", Rock(40, 0.6f), 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only outlines that pass Validate are handed to Decompose.
    ASSERT_EQ(PolygonDecomposer::Validate(c.outline), "");
    auto pieces = PolygonDecomposer::Decompose(c.outline, 8);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(static_cast<int>(pieces.size()), c.maxPieces);
    float area = 0;
    for (const auto& piece : pieces) {
      EXPECT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(Convex(piece));
      EXPECT_GT(PolygonDecomposer::SignedArea(piece), 0) << "counter-clockwise";
      area += PolygonDecomposer::SignedArea(piece);
    }
    // The clockwise outline has a negative signed area, hence the fabs. For the notch the pieces
    // must add up to 4 x 2 less the 2 x 1.5 cut, which is 5.
    EXPECT_NEAR(area, std::fabs(PolygonDecomposer::SignedArea(c.outline)), 1e-3f) << "no gaps, no overlaps";
  }
}

}  // namespace
}  // namespace physicstest
