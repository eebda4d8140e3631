// The ball's and the rocks' shaders through the headless renderer: the rock's band border is cut
// crisp (no blend between fill and band), and the skin is lit from the upper left with a white
// highlight that "_Gloss" turns off.

#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;
using engine::Material;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

class SkinRockShaderTest : public RenderTest {};

TEST_F(SkinRockShaderTest, RockBandBorderIsCrispAndTheFillFlat) {
  // A band from y = 0 (v = 0) to y = 1 (v = 1) over a fill from y = -2 to 0.
  auto mesh = std::make_shared<Mesh>("Band");
  mesh->SetVertices({{-3, 1, 0}, {3, 1, 0}, {3, 0, 0}, {-3, 0, 0}, {3, -2, 0}, {-3, -2, 0}});
  mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {0, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5});
  auto rock = std::make_shared<Material>("Rock", "Rock");
  rock->SetColor("_Color", Color(0.8f, 0.6f, 0.4f));
  rock->SetColor("_RimColor", Color(0.2f, 0.2f, 0.4f));
  rock->SetFloat("_RimStart", 0.5f);
  rock->SetFloat("_FillShade", 0);
  MeshObject("Rock", mesh, rock);
  const Frame f = Render();
  // Just below the border the fill colour is whole, just above it the band's.
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 0.4f, 0}), Color32::From(Color(0.8f, 0.6f, 0.4f)), 4));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 0.6f, 0}), Color32::From(Color(0.2f, 0.2f, 0.4f) * 0.96f), 4));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, -1.5f, 0}), Color32::From(Color(0.8f, 0.6f, 0.4f)), 4));
  // The band darkens towards the outer edge.
  EXPECT_LT(PixelAtWorld(f, {0, 0.95f, 0}).b, PixelAtWorld(f, {0, 0.6f, 0}).b);
}

TEST_F(SkinRockShaderTest, SkinIsLitFromTheUpperLeftWithAHighlight) {
  // A disc fan of radius 2 with its rim on the unit circle in uv, as the ball's skin is made.
  constexpr int kSides = 48;
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<Vector2> uv{{0, 0}};
  std::vector<int> t;
  for (int i = 0; i < kSides; ++i) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kSides;
    v.push_back({2 * std::sin(a), 2 * std::cos(a), 0});
    uv.push_back({std::sin(a), std::cos(a)});
  }
  for (int c = 2; c <= kSides; ++c) t.insert(t.end(), {0, c - 1, c});
  t.insert(t.end(), {0, kSides, 1});
  auto mesh = std::make_shared<Mesh>("Skin");
  mesh->SetVertices(v);
  mesh->SetUV(uv);
  mesh->SetTriangles(t);
  mesh->SetColor(Color(0.2f, 0.6f, 1.0f));
  auto skin = std::make_shared<Material>("Skin", "Skin");
  MeshObject("Ball", mesh, skin);

  Frame f = Render();
  const Color32 highlight = PixelAtWorld(f, {-0.5f, 0.72f, 0}), shaded = PixelAtWorld(f, {0.9f, -1.1f, 0});
  EXPECT_GT(highlight.r, 200) << "the highlight is near white on a blue ball";
  EXPECT_LT(shaded.b, 200);
  EXPECT_GT(PixelAtWorld(f, {-0.9f, 1.1f, 0}).b, shaded.b + 30) << "the lit side is brighter";

  skin->SetFloat("_Gloss", 0);
  f = Render();
  EXPECT_LT(PixelAtWorld(f, {-0.5f, 0.72f, 0}).r, 70) << "without gloss only the ball's colour remains";
}

}  // namespace
}  // namespace rendertest
