// The built-in shaders as a player sees them: pixels of the backdrop, the fader's sweep and the
// glow's fall-off, drawn by the headless renderer from the parameters the game sets.

#include <algorithm>

#include "engine/render/BackgroundShader.h"
#include "engine/render/FaderShader.h"
#include "engine/render/GlowShader.h"
#include "engine/render/GrassShader.h"
#include "engine/render/PostGlowShader.h"
#include "engine/render/SoftwareRenderDevice.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;
using engine::Material;
using engine::Vector2;

using ShaderTest = RenderTest;

int Luma(Color32 c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

TEST_F(ShaderTest, BackgroundIsTheSchemeGradientWithVignetteAndGrain) {
  auto sky = std::make_shared<Material>("Background", "Sky");
  sky->SetColor("_Color1", Color(0.9f, 0.6f, 0.3f));  // top
  sky->SetColor("_Color2", Color(0.2f, 0.3f, 0.8f));  // bottom
  sky->SetFloat("_NoiseAlpha", 0);
  const float halfWidth = 5.0f * kWidth / kHeight;
  MeshObject("Backdrop", Quad(halfWidth, 5), sky, {0, 0, 5});
  Frame f = Render();
  const float aspect = static_cast<float>(kWidth) / kHeight;
  auto expected = [&](Vector2 uv) { return Color32::From(engine::BackgroundShader::Evaluate(*sky, uv, aspect)); };
  // Pixel centres map to uv; the grid interpolates, so allow a few levels.
  EXPECT_TRUE(ColorNear(f.At(kWidth / 2, 2), expected({0.5f, 1 - 2.5f / kHeight}), 4));
  EXPECT_TRUE(ColorNear(f.At(kWidth / 2, kHeight - 3), expected({0.5f, 2.5f / kHeight}), 4));
  EXPECT_TRUE(ColorNear(f.At(kWidth / 2, kHeight / 2), expected({0.5f, 0.5f}), 4));
  // Top is the warm colour, bottom the cool one; the corners sink into the vignette.
  EXPECT_GT(f.At(kWidth / 2, 2).r, f.At(kWidth / 2, kHeight - 3).r);
  EXPECT_GT(f.At(kWidth / 2, kHeight - 3).b, f.At(kWidth / 2, 2).b);
  EXPECT_LT(Luma(f.At(1, 1)), Luma(f.At(kWidth / 2, 1)) - 20);
  // The vignette colour is what the corners sink into.
  sky->SetColor("_VignetteColor", Color(1, 0, 0, 1));
  f = Render();
  EXPECT_GT(f.At(1, 1).r, f.At(kWidth / 2, kHeight / 2).r);

  // Grain varies neighbouring pixels and leaves the mean where it was.
  sky->SetColor("_VignetteColor", Color::black());
  // Along a row: the mean brightness, and how much neighbouring pixels differ.
  auto rowStats = [](const Frame& frame, double& mean, double& roughness) {
    double sum = 0, steps = 0;
    for (int x = 130; x < 190; ++x) {
      const int l = Luma(frame.At(x, kHeight / 2));
      sum += l;
      steps += std::abs(l - Luma(frame.At(x + 1, kHeight / 2)));
    }
    mean = sum / 60;
    roughness = steps / 60;
  };
  double plainMean, grainMean, plainRoughness, grainRoughness;
  rowStats(Render(), plainMean, plainRoughness);
  sky->SetFloat("_NoiseAlpha", 1);
  rowStats(Render(), grainMean, grainRoughness);
  EXPECT_LT(plainRoughness, 0.5);
  EXPECT_GT(grainRoughness, 2.0);
  EXPECT_NEAR(grainMean, plainMean, 2.5);
}

// The grain is laid over the pixels once: the game moves brightness and vignette every frame,
// which must not make it again (a new texture is a new upload); grain, zoom or placement do.
TEST_F(ShaderTest, BackgroundGrainIsMadeAgainOnlyWhenItChanges) {
  const engine::Shader* shader = renderer->shaders().Find("Background");
  ASSERT_NE(shader, nullptr);
  Material sky("Background", "Sky");
  sky.SetFloat("_NoiseAlpha", 0.5f);
  // A quad in target pixels drawn on its own; returns the grain texture the pass used.
  engine::DrawList list;
  auto draw = [&](engine::Rect r) -> const engine::Texture* {
    const engine::Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0},
                                        {r.xMin(), r.yMax(), 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    engine::ShaderInput in;
    in.material = &sky;
    in.positions = corners;
    in.vertexCount = 4;
    in.indices = indices;
    in.indexCount = 6;
    in.targetWidth = kWidth;
    in.targetHeight = kHeight;
    list.Clear();
    shader->Draw(in, list);
    return list.batches().empty() ? nullptr : list.batches().front().texture;
  };
  const engine::Rect whole(-10, -10, kWidth + 20, kHeight + 20), half(0, 0, kWidth / 2, kHeight);
  const engine::Texture* grain = draw(whole);
  ASSERT_NE(grain, nullptr);
  EXPECT_EQ(grain->width(), kWidth);  // a texel per pixel of the target it covers
  EXPECT_EQ(grain->height(), kHeight);
  EXPECT_TRUE(list.CoversTarget(kWidth, kHeight));
  const uint64_t revision = grain->revision();
  sky.SetFloat("_Brightness", 0.33f);
  sky.SetFloat("_VignettePow", 2.4f);
  EXPECT_EQ(draw(whole), grain);
  EXPECT_EQ(grain->revision(), revision);
  // A second backdrop keeps its own grain; the first one's stays.
  const engine::Texture* other = draw(half);
  EXPECT_NE(other, grain);
  EXPECT_FALSE(list.CoversTarget(kWidth, kHeight));
  EXPECT_EQ(draw(whole), grain);
  EXPECT_EQ(draw(half), other);
  // Another strength, or the quad moved on the target, is other grain.
  sky.SetFloat("_NoiseAlpha", 0.8f);
  EXPECT_NE(draw(whole), grain);
  sky.SetFloat("_NoiseAlpha", 0.5f);
  EXPECT_NE(draw({-7, -10, kWidth + 20, kHeight + 20}), grain);
  // No grain, no texture.
  sky.SetFloat("_NoiseAlpha", 0);
  EXPECT_EQ(draw(whole), nullptr);
  EXPECT_TRUE(list.CoversTarget(kWidth, kHeight));
}

// The grain sits on the backdrop, not on the screen: moved by whole pixels, the picture moves
// with it, grain and all.
TEST_F(ShaderTest, BackgroundGrainMovesWithTheBackdrop) {
  auto sky = std::make_shared<Material>("Background", "Sky");
  sky->SetFloat("_NoiseAlpha", 1);
  auto* backdrop = MeshObject("Backdrop", Quad(12, 8), sky, {0, 0, 5});
  const Frame before = Render();
  const int shift = 9;  // half a unit at 18 pixels per unit
  backdrop->transform()->SetPosition({shift / 18.0f, 0, 5});
  const Frame after = Render();
  long total = 0, count = 0;
  for (int y = 20; y < kHeight - 20; ++y)
    for (int x = 20; x < kWidth - 40; ++x, ++count) {
      const Color32 a = before.At(x, y), b = after.At(x + shift, y);
      total += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  // The gradient's vertex colours round a level apart here and there; grain left in place on the
  // screen would be several levels off nearly everywhere (about 6 on average).
  EXPECT_LT(static_cast<double>(total) / count, 1.5);
}

TEST_F(ShaderTest, FaderSweepsInFromOneSideAndOutAtTheOther) {
  auto fader = std::make_shared<Material>("Fader", "Fader");
  fader->SetColor(Color::black());
  // The UI draws the fader as a full-screen rectangle in pixels.
  renderer->AddOverlay([&](engine::DrawList& list, int w, int h) {
    const engine::Vector3 corners[4] = {{0, 0, 0}, {float(w), 0, 0}, {float(w), float(h), 0}, {0, float(h), 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    engine::ShaderInput in;
    in.material = fader.get();
    in.positions = corners;
    in.vertexCount = 4;
    in.indices = indices;
    in.indexCount = 6;
    in.targetWidth = w;
    in.targetHeight = h;
    renderer->shaders().Draw(in, list);
  });
  struct Case {
    float slide, slider;
    bool left, middle, right;  // covered at a quarter, half and three quarters across
  };
  const Case cases[] = {{0, 0, false, false, false},   {0.35f, 0, true, false, false}, {1, 0, true, true, true},
                        {1.65f, 0, false, false, true}, {2, 0, false, false, false},  {0.35f, 1, false, false, true},
                        {1.65f, 1, true, false, false}};
  const Color32 black{0, 0, 0, 255};
  for (const Case& c : cases) {
    fader->SetFloat("_Slide", c.slide);
    fader->SetFloat("_Slider", c.slider);
    const Frame f = Render();
    const int y = kHeight / 2;
    const bool covered[3] = {Near(f.At(kWidth / 4, y), black, 2), Near(f.At(kWidth / 2, y), black, 2),
                             Near(f.At(kWidth * 3 / 4, y), black, 2)};
    EXPECT_EQ(covered[0], c.left) << "slide " << c.slide << " slider " << c.slider;
    EXPECT_EQ(covered[1], c.middle) << "slide " << c.slide << " slider " << c.slider;
    EXPECT_EQ(covered[2], c.right) << "slide " << c.slide << " slider " << c.slider;
    // What is not covered shows the world unchanged.
    if (!c.left) {
      EXPECT_TRUE(ColorNear(f.At(kWidth / 4, y), kBackground, 2));
    }
  }
  // Half-way into the cover, the slanted soft edge is between the two.
  EXPECT_GT(engine::FaderShader::Coverage(0.5f, 0.5f, 0.0f, false), engine::FaderShader::Coverage(0.5f, 0.5f, 1.0f, false));
}

TEST_F(ShaderTest, GlowFadesFromItsRadiusToTheRim) {
  // A disc whose texture coordinates run from 0 at the centre to 1 at the rim, like the skin.
  auto disc = std::make_shared<engine::Mesh>("GlowDisc");
  std::vector<engine::Vector3> vertices{{0, 0, 0}};
  std::vector<Vector2> uv{{0, 0}};
  std::vector<int> triangles;
  const int sides = 32;
  for (int i = 0; i < sides; ++i) {
    const float a = 6.2831853f * i / sides;
    vertices.emplace_back(std::cos(a) * 4, std::sin(a) * 4, 0);
    uv.emplace_back(std::cos(a), std::sin(a));
    triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % sides});
  }
  disc->SetVertices(vertices);
  disc->SetUV(uv);
  disc->SetTriangles(triangles);
  disc->SetUV2(std::vector<Vector2>(vertices.size(), Vector2(0.25f, 2)));  // as GlowMesh writes it
  disc->SetColor(Color(1, 1, 0, 1));
  auto glow = std::make_shared<Material>("Glow", "Glow");
  MeshObject("Glow", disc, glow);
  const Frame f = Render();
  auto yellow = [&](float worldX) { return PixelAtWorld(f, {worldX, 0, 0}).g; };
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 0, 0}), Color32{255, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0.9f, 0, 0}), Color32{255, 255, 0, 255}));  // inside the radius
  EXPECT_GT(yellow(1.5f), yellow(2.5f) + 20);
  EXPECT_GT(yellow(2.5f), yellow(3.5f) + 10);
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {3.9f, 0, 0}), kBackground, 6));
  EXPECT_NEAR(engine::GlowShader::Falloff(0.625f, 0.25f, 2), 0.25f, 1e-5f);
  // One shape: the mesh's own triangles, and each pixel at its own distance's fall-off (half
  // way between the centre and a rim vertex as well as elsewhere).
  EXPECT_EQ(renderer->stats().triangles, sides);
  for (float x : {1.3f, 2.0f, 2.7f}) {
    const float a = engine::GlowShader::Falloff(x / 4, 0.25f, 2);
    EXPECT_NEAR(yellow(x), kBackground.g + (255 - kBackground.g) * a, 4) << x;
  }
  // A shape that varies over the mesh is cut into a grid and still fades to the rim.
  std::vector<Vector2> shapes(vertices.size(), Vector2(0.25f, 2));
  shapes[1] = Vector2(0.5f, 2);
  disc->SetUV2(shapes);
  const Frame g = Render();
  EXPECT_EQ(renderer->stats().triangles, sides * 16);
  EXPECT_TRUE(ColorNear(PixelAtWorld(g, {0.9f, 0, 0}), Color32{255, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(PixelAtWorld(g, {3.9f, 0, 0}), kBackground, 6));
}

TEST_F(ShaderTest, TexturedDrawsTheMaterialsMainTexture) {
  auto texture = std::make_shared<engine::Texture>(2, 2, "Checks");
  texture->filterMode = engine::FilterMode::Point;
  // Top row red, bottom row blue (rows from the top); v = 1 is the image's top.
  texture->SetPixels({{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}});
  auto material = std::make_shared<Material>("Textured", "Checks");
  material->SetTexture("_MainTex", texture);
  material->SetColor(Color(1, 1, 1, 0.5f));
  MeshObject("Tile", Quad(2, 2), material);
  const Frame f = Render();
  // Half-transparent over the background.
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 1, 0}), Color32{138, 15, 20, 255}, 3));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, -1, 0}), Color32{10, 15, 148, 255}, 3));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(ShaderTest, GrassLeansWithItsBendAndKeepsItsRoot) {
  // One wide blade from (0, 0) up to (0, 2): rows at t = 0, 0.5, 1, as GrassProcedural lays them.
  auto blade = std::make_shared<engine::Mesh>("Blade");
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector4> tangents;
  for (float t : {0.0f, 0.5f, 1.0f}) {
    vertices.emplace_back(-0.2f, 2 * t, 0);
    vertices.emplace_back(0.2f, 2 * t, 0);
    tangents.insert(tangents.end(), 2, engine::Vector4(0, 0, 0, t));
  }
  blade->SetVertices(vertices);
  blade->SetTangents(tangents);
  blade->SetTriangles({0, 2, 1, 3, 2, 1, 2, 4, 3, 5, 4, 3});
  auto grass = std::make_shared<Material>("Grass", "Grass");
  grass->SetColor("_Color", Color(0, 1, 0));
  grass->SetColor("_TipColor", Color(0, 1, 0));
  grass->SetFloat("_Sway", 0);
  MeshObject("Grass", blade, grass);
  // Blades in front (z 0 here) are shaded a little; any strong green is the blade.
  auto isBlade = [](Color32 c) { return c.g > 180 && c.r < 30 && c.b < 30; };

  Frame f = Render();
  EXPECT_TRUE(isBlade(PixelAtWorld(f, {0, 1.8f, 0})));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {1.5f, 1.0f, 0}), kBackground));
  // A ball moving right bends it: positive bend, tips to the right, root in place.
  blade->SetUV2(std::vector<Vector2>(vertices.size(), Vector2(3, 0)));
  f = Render();
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 1.8f, 0}), kBackground));
  EXPECT_TRUE(isBlade(PixelAtWorld(f, {1.5f, 1.0f, 0})));
  EXPECT_TRUE(isBlade(PixelAtWorld(f, {0, 0.1f, 0})));
  const Vector2 tip = engine::GrassShader::Bend({0, 2}, {0, 0}, 1, 3, 0.35f, 0);
  EXPECT_NEAR(tip.x, 2 * std::sin(1.05f), 1e-4f);
}

TEST_F(ShaderTest, WaterDeepensBelowItsLitSurface) {
  // The unit box of Water: top row (uv.y 1, depth 0), bottom row (uv.y 0.5, depth 1), scaled up.
  auto body = std::make_shared<engine::Mesh>("Water");
  body->SetVertices({{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}});
  body->SetUV({{0, 1}, {1, 1}, {0, 0.5f}, {1, 0.5f}});
  body->SetTangents({{0, 0, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}});
  body->SetTriangles({0, 1, 2, 1, 3, 2});
  auto water = std::make_shared<Material>("Water", "Water");
  water->SetColor("_Color", Color(0, 0.5f, 1, 1));
  water->SetColor("_DeepColor", Color(0, 0, 0.4f, 1));
  water->SetColor("_LineColor", Color(1, 1, 1, 1));
  auto* r = MeshObject("Water", body, water);
  r->transform()->SetLocalScale({8, 6, 1});
  const Frame f = Render();
  auto [x, top] = PixelOf(*camera, {0, 3, 0});
  const Color32 line = f.At(x, top + 1), below = f.At(x, top + 10), bottom = f.At(x, top + 100);
  EXPECT_GT(line.r, 150);  // the lit surface line
  EXPECT_LT(below.r, 30);
  EXPECT_GT(below.g, bottom.g + 40);  // lighter near the surface, deeper below
  EXPECT_GT(bottom.b, 90);
}

// The glow blends over the cells near what is drawn over the backdrop, not over the backdrop
// alone: the backdrop's own batch and what it hides mark nothing, a shape marks the cells within
// reach, and the blend fades to nothing over the outer ring of marked cells.
TEST(PostGlowCellsTest, MarksCellsWithinReachOfWhatLiesOverTheBackdrop) {
  using engine::PostGlowShader;
  constexpr int kW = 160, kH = 96, kCell = PostGlowShader::kCell;
  engine::DrawList view;
  view.AddQuad(engine::Rect(60, 60, 8, 8), {}, nullptr, engine::BlendMode::Blend);  // hidden by the backdrop
  view.AddQuad(engine::Rect(0, 0, kW, kH), {20, 20, 20, 255}, nullptr, engine::BlendMode::None);
  view.MarkOpaqueCover(engine::Rect(0, 0, kW, kH));
  std::vector<uint8_t> cells;
  int cols = 0, rows = 0;
  PostGlowShader::MarkCells(view, 20, kW, kH, cells, cols, rows);
  ASSERT_EQ(cols, 10);
  ASSERT_EQ(rows, 6);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 0) << "the backdrop alone glows nowhere";

  view.AddQuad(engine::Rect(64, 40, 10, 10), {255, 255, 255, 255}, nullptr, engine::BlendMode::Blend);
  PostGlowShader::MarkCells(view, 20, kW, kH, cells, cols, rows);
  const auto at = [&](int cx, int cy) { return cells[static_cast<size_t>(cy * cols + cx)] != 0; };
  // x 44..94 and y 20..70 are within reach: cells 2..5 across and 1..4 down.
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) EXPECT_EQ(at(cx, cy), cx >= 2 && cx <= 5 && cy >= 1 && cy <= 4) << cx << "," << cy;

  engine::Texture glow(10, 6, "Glow");
  glow.SetPixels(std::vector<Color32>(60, Color32{255, 255, 255, 255}));
  glow.Apply();
  engine::DrawList out;
  PostGlowShader::AddOverCells(out, glow, 0.25f, cells, cols, rows, kW, kH);
  ASSERT_EQ(out.batches().size(), 1u);
  const auto& b = out.batches()[0];
  EXPECT_EQ(b.texture, &glow);
  EXPECT_EQ(b.blend, engine::BlendMode::Blend);
  // The 16 cells draw as 12 quads: in each row the two middle cells, whose corners match along
  // the row, make one.
  ASSERT_EQ(b.vertices.size(), 12u * 4);
  int full = 0;
  for (const engine::DrawVertex& v : b.vertices) {
    EXPECT_FLOAT_EQ(v.u, v.x / kW);  // the glow stretched over the whole screen
    EXPECT_FLOAT_EQ(v.v, v.y / kH);
    const bool inner = v.x > 2 * kCell && v.x < 6 * kCell && v.y > kCell && v.y < 5 * kCell;
    EXPECT_EQ(v.color.a, inner ? 64 : 0) << v.x << "," << v.y;
    full += v.color.a != 0;
  }
  EXPECT_GT(full, 0);

  // Drawn over black: a quarter of the white glow over the inner cells, nothing outside the
  // marked ones, and no seam or gap where one quad meets the next along a row.
  auto device = engine::SoftwareRenderDevice::Headless(kW, kH);
  device->Clear(Color::black());
  device->Submit(out);
  std::vector<Color32> px;
  int w = 0, h = 0;
  ASSERT_TRUE(device->ReadPixels(px, w, h));
  const auto grey = [&](int x, int y) { return static_cast<int>(px[static_cast<size_t>(y) * kW + x].g); };
  for (int y = 2 * kCell + 1; y < 4 * kCell; y += 5) {
    for (int x = 3 * kCell; x < 5 * kCell; ++x) EXPECT_NEAR(grey(x, y), 64, 1) << x << "," << y;
    for (int x = 2 * kCell + 1; x < 6 * kCell; ++x) EXPECT_LE(std::abs(grey(x, y) - grey(x - 1, y)), 6) << x << "," << y;
    EXPECT_EQ(grey(2 * kCell - 1, y), 0);
    EXPECT_EQ(grey(6 * kCell, y), 0);
  }
}

}  // namespace
}  // namespace rendertest
