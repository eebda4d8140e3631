// Vector shapes: each description must cover the area it promises (so icons look as designed),
// soft edges must lie outside the outline, angles follow the game's convention, a shape is
// meshed again only when its description changes, and the atlas that accelerated renderers draw
// shapes from never blanks what a frame has already drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShapeAtlas.h"
#include "engine/render/ShapeMesher.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"

namespace rendertest {
namespace {

using engine::Mesh;
using engine::ShapeDesc;
using engine::ShapeKind;
using engine::ShapeMesher;
using engine::Vector2;

constexpr float kPi = 3.14159265f;

// Area of the triangles whose three corners are fully opaque (the shape, not its soft band).
float OpaqueArea(const Mesh& m) {
  float area = 0;
  const auto& v = m.vertices();
  const auto& c = m.colors();
  const auto& t = m.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    if (c[t[i]].a < 1 || c[t[i + 1]].a < 1 || c[t[i + 2]].a < 1) continue;
    const Vector2 a(v[t[i]]), b(v[t[i + 1]]), d(v[t[i + 2]]);
    area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(ShapeTest, EachShapeCoversItsArea) {
  struct Case {
    const char* name;
    ShapeDesc desc;
    float area;
  };
  auto make = [](ShapeKind kind) {
    ShapeDesc d;
    d.shape = kind;
    d.segments = 256;
    d.radius = 1;
    d.innerRadius = 0.5f;
    return d;
  };
  std::vector<Case> cases;
  cases.push_back({"circle", make(ShapeKind::Circle), kPi});
  cases.push_back({"ring", make(ShapeKind::Ring), kPi * 0.75f});
  {
    ShapeDesc d = make(ShapeKind::Arc);
    d.arcAngle = 90;
    cases.push_back({"arc", d, kPi / 4 * 0.75f});
    d.roundCaps = true;
    cases.push_back({"arc with round caps", d, kPi / 4 * 0.75f + kPi * 0.0625f});
    d.arcAngle = -90;
    cases.push_back({"arc counter-clockwise", d, kPi / 4 * 0.75f + kPi * 0.0625f});
  }
  {
    ShapeDesc d = make(ShapeKind::RoundedBox);
    d.size = {2, 1};
    d.cornerRadius = 0.25f;
    cases.push_back({"rounded box", d, 2 - (4 - kPi) * 0.0625f});
    d.cornerRadius = 0;
    cases.push_back({"box", d, 2});
  }
  {
    ShapeDesc d = make(ShapeKind::Polygon);
    d.sides = 6;
    cases.push_back({"hexagon", d, 3 * std::sqrt(3.0f) / 2});
    d.points = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};  // an L, clockwise
    cases.push_back({"concave outline", d, 3});
  }
  {
    ShapeDesc d = make(ShapeKind::Arrow);
    d.size = {2, 1};
    d.shaftWidth = 0.4f;
    d.headLength = 0.8f;
    cases.push_back({"arrow", d, 1.2f * 0.4f + 0.8f * 0.5f});
  }
  {
    ShapeDesc d = make(ShapeKind::Star);
    d.sides = 5;
    cases.push_back({"star", d, 10 * 0.5f * 0.5f * std::sin(36 * kPi / 180)});
  }
  {
    ShapeDesc d = make(ShapeKind::Circle);
    d.lineWidth = 0.2f;
    cases.push_back({"circle outline", d, kPi * (1 - 0.64f)});
  }
  for (const Case& c : cases) {
    Mesh m;
    ShapeMesher::Build(c.desc, m);
    EXPECT_TRUE(m.TriangleError().empty()) << c.name;
    EXPECT_NEAR(OpaqueArea(m), c.area, c.area * 0.01f) << c.name;
  }
}

TEST(ShapeTest, SoftEdgeFadesOutsideTheOutline) {
  ShapeDesc d;
  d.radius = 1;
  d.segments = 64;
  d.softEdge = 0.1f;
  Mesh m;
  ShapeMesher::Build(d, m);
  int faded = 0;
  for (int i = 0; i < m.vertexCount(); ++i) {
    const float r = Vector2(m.vertices()[i]).magnitude();
    if (m.colors()[i].a == 0) {
      ++faded;
      EXPECT_NEAR(r, 1.1f, 0.002f);
    } else {
      EXPECT_LE(r, 1.0f + 1e-4f);
    }
  }
  EXPECT_EQ(faded, 64);
  EXPECT_NEAR(OpaqueArea(m), kPi, 0.01f);
}

TEST(ShapeTest, ArcsRunClockwiseFromTheTop) {
  ShapeDesc d;
  d.shape = ShapeKind::Arc;
  d.radius = 1;
  d.innerRadius = 0.5f;
  d.startAngle = 0;
  d.arcAngle = 90;  // from +y round to +x
  Mesh m;
  ShapeMesher::Build(d, m);
  ASSERT_GT(m.vertexCount(), 0);
  for (const auto& v : m.vertices()) {
    EXPECT_GE(v.x, -1e-4f);
    EXPECT_GE(v.y, -1e-4f);
  }
}

TEST(ShapeTest, ShapesThatMakeNoAreaGiveAnEmptyMesh) {
  ShapeDesc zero;
  zero.radius = 0;
  ShapeDesc twoPoints;
  twoPoints.shape = ShapeKind::Polygon;
  twoPoints.points = {{0, 0}, {1, 1}};
  ShapeDesc flatRing;
  flatRing.shape = ShapeKind::Ring;
  flatRing.radius = flatRing.innerRadius = 1;
  for (const ShapeDesc& d : {zero, twoPoints, flatRing}) {
    Mesh m;
    ShapeMesher::Build(d, m);
    EXPECT_EQ(m.vertexCount(), 0);
  }
}

TEST(ShapeTest, VectorShapeRebuildsOnlyWhenItsDescriptionChanges) {
  engine::Engine::Reset();
  engine::Engine::Get().scenes().CreateScene("Main");
  auto* s = engine::GameObject::Create("Icon")->AddComponent<engine::VectorShape>();
  s->mesh();
  EXPECT_EQ(s->buildCount(), 1);
  s->color = engine::Color::red();  // applied when drawn
  s->mesh();
  EXPECT_EQ(s->buildCount(), 1);
  s->radius = 2;
  const float extent = s->mesh().bounds().extents.x;
  EXPECT_EQ(s->buildCount(), 2);
  EXPECT_NEAR(extent, 2, 1e-3f);
  s->points = {};  // the same as before
  s->mesh();
  EXPECT_EQ(s->buildCount(), 2);
  engine::Engine::Reset();
}

TEST(ShapeTest, DetailAndEdgeFollowTheSizeOnScreen) {
  engine::Engine::Reset();
  engine::Engine::Get().scenes().CreateScene("Main");
  auto* s = engine::GameObject::Create("Dot")->AddComponent<engine::VectorShape>();
  s->radius = 1;
  auto faded = [](const Mesh& m, float& radius) {
    int n = 0;
    for (int i = 0; i < m.vertexCount(); ++i)
      if (m.colors()[i].a == 0) {
        ++n;
        radius = Vector2(m.vertices()[i]).magnitude();
      }
    return n;
  };
  float edge = 0;
  const int small = faded(s->mesh(20), edge);  // a dot 40 pixels across
  EXPECT_NEAR(edge, 1.0f + 1.0f / 20, 0.01f);   // softened over one pixel
  const int builds = s->buildCount();
  s->mesh(20.4f);  // within the same step of size: kept
  EXPECT_EQ(s->buildCount(), builds);
  const int large = faded(s->mesh(200), edge);
  EXPECT_GT(large, small * 3);  // more segments when it is bigger on screen
  EXPECT_NEAR(edge, 1.0f + 1.0f / 200, 0.005f);
  s->antialiasing = false;
  EXPECT_EQ(faded(s->mesh(200), edge), 0);
  engine::Engine::Reset();
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// Pixels are what an accelerated renderer pays for: an entry's quad spans the texels the shape
// drew and the half texel filtering reaches beyond them, no more, and leaves nothing out.
TEST(ShapeTest, AtlasQuadsHoldTheDrawnTexelsAndLittleElse) {
  const int size = 64;
  ShapeDesc star;
  star.shape = engine::ShapeKind::Star;
  star.radius = 0.5f;
  star.innerRadius = 0.25f;
  star.sides = 5;
  star.softEdge = 0.04f;
  star.pixelsPerUnit = 37;
  ShapeDesc disc = star;
  disc.shape = engine::ShapeKind::Circle;
  for (const ShapeDesc& d : {star, disc}) {
    engine::ShapeAtlas atlas(size);
    atlas.BeginFrame();
    const engine::ShapeAtlas::Entry* e = atlas.Find(d);
    ASSERT_NE(e, nullptr);
    const engine::Texture& t = atlas.texture();
    const float x0 = e->uv.xMin() * size, y0 = e->uv.yMin() * size, x1 = e->uv.xMax() * size, y1 = e->uv.yMax() * size;
    // The drawn texels: the entry is the atlas's only one, beside the white block it keeps for
    // untextured geometry.
    ASSERT_TRUE(t.whiteTexel.has_value());
    const auto white = [&](int x, int y) {
      return std::fabs(x + 0.5f - t.whiteTexel->x * size) < 2 && std::fabs(y + 0.5f - t.whiteTexel->y * size) < 2;
    };
    EXPECT_EQ(t.GetPixel(static_cast<int>(t.whiteTexel->x * size), static_cast<int>(t.whiteTexel->y * size)),
              (engine::Color32{255, 255, 255, 255}));
    int minX = size, minY = size, maxX = -1, maxY = -1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (t.GetPixel(x, y).a > 0 && !white(x, y)) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, minX);
    EXPECT_FLOAT_EQ(x0, minX - 0.5f);
    EXPECT_FLOAT_EQ(x1, maxX + 1.5f);
    EXPECT_FLOAT_EQ(y0, minY - 0.5f);
    EXPECT_FLOAT_EQ(y1, maxY + 1.5f);
    // The quad in local units is the same rectangle at the entry's scale, around the shape.
    EXPECT_NEAR((e->localMax.x - e->localMin.x) * d.pixelsPerUnit, x1 - x0, 1e-3f);
    EXPECT_NEAR((e->localMax.y - e->localMin.y) * d.pixelsPerUnit, y1 - y0, 1e-3f);
    EXPECT_LT(e->localMin.x, -d.radius * 0.9f);
    EXPECT_GT(e->localMax.y, d.radius);
  }
}

TEST(ShapeTest, AtlasStartsOverOnlyBetweenFrames) {
  engine::ShapeAtlas atlas(64);
  auto dot = [](float radius) {
    ShapeDesc d;
    d.radius = radius;
    d.pixelsPerUnit = 20;
    d.softEdge = 0.05f;
    return d;
  };
  atlas.BeginFrame();
  const engine::ShapeAtlas::Entry* first = atlas.Find(dot(0.5f));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(atlas.Find(dot(0.5f)), first);  // the same shape, the same entry
  // The entry holds the disc: opaque at its centre, clear at its corner.
  const engine::Texture& t = atlas.texture();
  const auto texel = [&](float u, float v) { return t.GetPixel(int(u * 64), int(v * 64)).a; };
  EXPECT_EQ(texel(first->uv.center().x, first->uv.center().y), 255);
  EXPECT_EQ(texel(first->uv.xMin() + 0.01f, first->uv.yMin() + 0.01f), 0);

  const uint64_t generation = atlas.generation();
  int placed = 1;
  while (atlas.Find(dot(0.5f + placed * 0.01f))) ++placed;  // fill it up within the frame
  EXPECT_GT(placed, 2);
  EXPECT_EQ(atlas.generation(), generation);  // entries of this frame stay valid
  atlas.BeginFrame();
  EXPECT_NE(atlas.generation(), generation);
  EXPECT_EQ(atlas.entryCount(), 0);
  EXPECT_NE(atlas.Find(dot(0.9f)), nullptr);
  // Too large for any atlas: the caller draws triangles.
  EXPECT_EQ(atlas.Find(dot(40)), nullptr);
}

}  // namespace
}  // namespace rendertest
