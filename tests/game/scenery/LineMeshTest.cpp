// Thick polylines: the strip's layout, its mitred joins (including straight and doubled-back
// continuations), the rounded caps and the texture coordinates along each edge.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/scenery/LineMesh.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::LineMesh;

Vector2 V(const engine::Mesh& m, int i) { return Vector2(m.vertices()[i]); }

TEST(LineMesh, FewerThanTwoPointsMakeNoMesh) {
  EXPECT_EQ(LineMesh::Create(std::vector<Vector2>{}, 1), nullptr);
  EXPECT_EQ(LineMesh::Create(std::vector<Vector2>{{1, 1}}, 1), nullptr);
}

TEST(LineMesh, TwoPointsMakeAQuadOfTheWidth) {
  const auto m = LineMesh::Create(std::vector<Vector2>{{0, 0}, {2, 0}}, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertices(), (std::vector<Vector3>{{0, 0.5f, 0}, {0, -0.5f, 0}, {2, 0.5f, 0}, {2, -0.5f, 0}}));
  EXPECT_EQ(m->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(m->uv(), (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 1}, {1, 0}}));
  EXPECT_EQ(m->normals(), std::vector<Vector3>(4, Vector3(0, 0, -1)));
}

TEST(LineMesh, InnerPointsGetMitredJoins) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    Vector2 left, right;  // the join pair at point 1
  };
  const Case cases[] = {
      {"right angle", {{0, 0}, {2, 0}, {2, 2}}, {1.5f, 0.5f}, {2.5f, -0.5f}},
      {"straight on", {{0, 0}, {1, 0}, {2, 0}}, {1, 0.5f}, {1, -0.5f}},
      {"doubling back", {{0, 0}, {1, 0}, {0, 0}}, {1, 0.5f}, {1, -0.5f}},
  };
  for (const Case& c : cases) {
    const auto m = LineMesh::Create(c.points, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(V(*m, 2), c.left) << c.what;
    EXPECT_EQ(V(*m, 3), c.right) << c.what;
    EXPECT_EQ(m->triangles().size(), static_cast<size_t>(3 * 2 * 3 - 6)) << c.what;
  }
}

TEST(LineMesh, TextureRunsAlongEachEdgeByDistance) {
  // Around a right angle the left (inner) edge is shorter than the right (outer) one.
  const auto m = LineMesh::Create(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 2}}, 1);
  const auto& uv = m->uv();
  EXPECT_FLOAT_EQ(uv[2].x, 0.5f);  // left: 1.5 of 3
  EXPECT_FLOAT_EQ(uv[3].x, 0.5f);  // right: 2.5 of 5
  EXPECT_FLOAT_EQ(uv[4].x, 1.0f);
  EXPECT_FLOAT_EQ(uv[5].x, 1.0f);
}

TEST(LineMesh, RoundEndsAddCapPointsAndNarrowTheStrip) {
  const auto m = LineMesh::Create(std::vector<Vector2>{{0, 0}, {4, 0}}, 2, true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->vertexCount(), 2 * 8);
  // The outermost cap point reaches half the width beyond each end.
  EXPECT_NEAR(V(*m, 0).x, -1.0f, 1e-5f);
  EXPECT_NEAR(V(*m, 15).x, 5.0f, 1e-5f);
  // Pairs 0, 1, 2 from each end keep 8 %, 57 % and 90 % of their width; the rest keep it all.
  const float kept[8] = {0.0785f, 0.5664f, 0.9026f, 1, 1, 0.9026f, 0.5664f, 0.0785f};
  for (int j = 0; j < 8; ++j)
    EXPECT_NEAR(V(*m, 2 * j).y - V(*m, 2 * j + 1).y, 2.0f * kept[j], 2e-3f) << "pair " << j;
  EXPECT_EQ(m->triangles().size(), static_cast<size_t>(6 * 8 - 6));
}

}  // namespace
