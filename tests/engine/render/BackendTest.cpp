// The two devices must draw the same picture: the engine's rasteriser (headless) against SDL's
// own renderer through SDL_RenderGeometry (what draws with a window), here SDL's software
// renderer on the dummy video driver. Edges may round differently; the image may not.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SoftwareRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;

class BackendTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    RenderTest::TearDown();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void BuildScene() {
    auto sky = std::make_shared<engine::Material>("Background", "Sky");
    sky->SetColor("_Color1", Color(0.95f, 0.75f, 0.5f));
    sky->SetColor("_Color2", Color(0.4f, 0.3f, 0.6f));
    sky->SetFloat("_NoiseAlpha", 0);  // SDL's software sampler maps texels differently (see below)
    MeshObject("Backdrop", Quad(9, 5), sky, {0, 0, 5});
    auto* soft = Circle("Soft", {-4, 1, 0}, 1.5f, Color(0.2f, 0.8f, 0.4f, 0.8f));
    soft->softEdge = 0.3f;
    auto* ring = Circle("Ring", {0, 0, 0}, 2, Color(1, 1, 1, 0.6f));
    ring->shape = engine::ShapeKind::Ring;
    ring->innerRadius = 1.2f;
    // Quadrants of four colours. SDL's software renderer never filters, stretches texture
    // coordinates over w - 1 texels and samples textures below 4 x 4 wrongly when rotated, so the
    // texture is sampled nearest, is not tiny, and its inner edges may differ by a texel.
    auto texture = std::make_shared<engine::Texture>(16, 16, "Checks");
    texture->filterMode = engine::FilterMode::Point;
    const Color32 quadrant[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, quadrant[(y / 8) * 2 + x / 8]);
    auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 8.0f);
    sprite->transform()->SetPosition({4, -1, 0});
    sprite->transform()->SetLocalScale({1.5f, 1.5f, 1});
    sprite->transform()->SetLocalEulerAngles({0, 0, 30});
  }
  SDL_Window* window = nullptr;
};

TEST_F(BackendTest, SoftwareRasteriserMatchesSdlGeometry) {
  BuildScene();
  auto sdl = engine::SdlRenderDevice::Create(window, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  auto sdlRenderer = engine::Renderer::Create(std::move(sdl));
  const Frame ours = Render();
  sdlRenderer->RenderFrame();
  Frame theirs;
  ASSERT_TRUE(sdlRenderer->ReadPixels(theirs.pixels, theirs.width, theirs.height));
  ASSERT_EQ(theirs.width, ours.width);
  ASSERT_EQ(theirs.height, ours.height);

  const PictureDifference d = Compare(ours, theirs, 24, "sdl_software");
  EXPECT_LT(d.mean, 1.5);
  EXPECT_LT(d.far, static_cast<int>(ours.pixels.size() / 100));  // edge pixels only
}

// Atlases change their textures a block at a time and the device uploads only the blocks
// written since its copy; an Apply, or more blocks than the texture remembers, uploads it all.
TEST_F(BackendTest, TheDeviceCopyFollowsBlocksWrittenIntoATexture) {
  auto device = engine::SdlRenderDevice::Create(window, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  constexpr int kSide = 32;
  engine::Texture texture(kSide, kSide, "Blocks");
  texture.filterMode = engine::FilterMode::Point;
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  texture.SetPixels(std::vector<Color32>(kSide * kSide, red));
  texture.Apply();
  // The texture a texel per pixel at the top-left of the target.
  auto draw = [&] {
    engine::DrawList list;
    engine::DrawBatch& b = list.BatchFor(&texture, engine::BlendMode::None);
    const float s = kSide;
    b.vertices = {{0, 0, Color32{255, 255, 255, 255}, 0, 0}, {s, 0, Color32{255, 255, 255, 255}, 1, 0},
                  {s, s, Color32{255, 255, 255, 255}, 1, 1}, {0, s, Color32{255, 255, 255, 255}, 0, 1}};
    b.indices = {0, 1, 2, 0, 2, 3};
    device->Clear(Color::black());
    device->Submit(list);
    Frame f;
    EXPECT_TRUE(device->ReadPixels(f.pixels, f.width, f.height));
    return f;
  };
  auto at = [](const Frame& f, int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; };
  EXPECT_EQ(at(draw(), 20, 20), red);

  const std::vector<Color32> block(8 * 8, green);
  texture.WriteRegion({16, 16, 8, 8}, block.data(), 8);
  Frame f = draw();
  EXPECT_EQ(at(f, 19, 19), green);
  EXPECT_EQ(at(f, 12, 19), red);
  EXPECT_EQ(at(f, 27, 27), red);

  for (int i = 0; i < 100; ++i) texture.WriteRegion({i % 4, 0, 1, 1}, &blue, 1);  // more than it remembers
  engine::Texture::Region changed;
  EXPECT_FALSE(texture.ChangedSince(texture.revision() - 90, changed));
  EXPECT_TRUE(texture.ChangedSince(texture.revision() - 2, changed));
  EXPECT_EQ(changed.width, 2);
  f = draw();
  EXPECT_EQ(at(f, 2, 0), blue);
  EXPECT_EQ(at(f, 19, 19), green);

  texture.SetPixels(std::vector<Color32>(kSide * kSide, blue));
  texture.Apply();
  EXPECT_FALSE(texture.ChangedSince(texture.revision() - 1, changed));
  EXPECT_TRUE(texture.ChangedSince(texture.revision(), changed));
  EXPECT_EQ(changed.width, 0);  // nothing since the current revision
  EXPECT_EQ(at(draw(), 19, 19), blue);
}

// Untextured geometry drawn after an atlas samples the atlas's white block (to join its
// batches): it must look as untextured geometry does, whatever else the atlas holds. Checked on
// SDL's software renderer and, with a display, on OpenGL.
void ExpectUntexturedColoursAfterAnAtlas(engine::RenderDevice& device) {
  engine::Texture atlas(32, 32, "Atlas");
  atlas.SetPixels(std::vector<Color32>(32 * 32, Color32{255, 0, 0, 255}));
  atlas.Apply();
  const std::vector<Color32> white(4 * 4, Color32{255, 255, 255, 255});
  atlas.WriteRegion({20, 8, 4, 4}, white.data(), 4);
  atlas.whiteTexel = engine::Vector2(22.0f / 32, 10.0f / 32);
  auto quad = [](engine::DrawBatch& b, float x0, float x1, Color32 c) {
    b.vertices = {{x0, 0, c, 0, 0}, {x1, 0, c, 1, 0}, {x1, 40, c, 1, 1}, {x0, 40, c, 0, 1}};
    b.indices = {0, 1, 2, 0, 2, 3};
  };
  engine::DrawList list;
  quad(list.BatchFor(&atlas, engine::BlendMode::Blend), 0, 40, Color32{255, 255, 255, 255});
  quad(list.BatchFor(nullptr, engine::BlendMode::Blend), 50, 90, Color32{10, 200, 30, 255});
  quad(list.BatchFor(&atlas, engine::BlendMode::Blend), 100, 140, Color32{255, 255, 255, 255});
  quad(list.BatchFor(nullptr, engine::BlendMode::Blend), 150, 190, Color32{40, 60, 250, 128});
  ASSERT_EQ(list.batches().size(), 4u);
  device.SetTarget(nullptr);
  device.Clear(Color::black());
  device.Submit(list);
  Frame f;
  ASSERT_TRUE(device.ReadPixels(f.pixels, f.width, f.height));
  auto at = [&](int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; };
  EXPECT_EQ(at(20, 20), (Color32{255, 0, 0, 255})) << device.driverName();
  EXPECT_EQ(at(70, 20), (Color32{10, 200, 30, 255})) << device.driverName();
  const Color32 blended = at(170, 20);  // half of the blue over black
  EXPECT_NEAR(blended.r, 20, 2) << device.driverName();
  EXPECT_NEAR(blended.g, 30, 2) << device.driverName();
  EXPECT_NEAR(blended.b, 125, 2) << device.driverName();
}

// On OpenGL a blended batch of plain colours draws its large runs of opaque triangles without
// blending: the picture stays that of every triangle blended in order, see-through ones between
// and over the opaque runs, short runs, a quad half opaque and half not, and the same batch
// drawn on an atlas's white block. Checked on SDL's software renderer and on OpenGL.
void ExpectOpaqueRunsBlendAsBefore(engine::RenderDevice& device) {
  engine::Texture atlas(8, 8, "Atlas");
  atlas.SetPixels(std::vector<Color32>(8 * 8, Color32{255, 255, 255, 255}));
  atlas.Apply();
  atlas.whiteTexel = engine::Vector2(0.5f, 0.5f);
  const Color32 red{255, 0, 0, 255}, halfBlue{0, 0, 255, 128}, green{0, 255, 0, 255}, quarterWhite{255, 255, 255, 64};
  auto quad = [](engine::DrawBatch& b, float x0, float y0, float x1, float y1, Color32 c, Color32 second) {
    const int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), {{x0, y0, c, 0, 0}, {x1, y0, c, 1, 0}, {x1, y1, c, 1, 1},
                                         {x0, y0, second, 0, 0}, {x1, y1, second, 1, 1}, {x0, y1, second, 0, 1}});
    for (int k = 0; k < 6; ++k) b.indices.push_back(base + k);
  };
  auto fill = [&](engine::DrawBatch& b, float top) {
    quad(b, 0, top, 100, top + 80, red, red);                       // an opaque run of 8000 pixels
    quad(b, 50, top, 150, top + 80, halfBlue, halfBlue);            // see-through over it
    quad(b, 120, top + 10, 220, top + 80, green, green);           // opaque over that, 7000 pixels
    quad(b, 200, top, 240, top + 80, quarterWhite, quarterWhite);  // see-through over the green
    quad(b, 250, top, 260, top + 20, green, green);                 // a short opaque run
    quad(b, 262, top, 282, top + 80, halfBlue, green);              // half see-through, half opaque
  };
  engine::DrawList list;
  list.AddQuad(engine::Rect(0, 0, 320, 180), Color32{255, 255, 255, 255}, nullptr, engine::BlendMode::None);
  fill(list.BatchFor(nullptr, engine::BlendMode::Blend), 0);
  quad(list.BatchFor(&atlas, engine::BlendMode::Blend), 300, 0, 320, 10, red, red);
  fill(list.BatchFor(nullptr, engine::BlendMode::Blend), 90);  // samples the atlas's white block
  device.SetTarget(nullptr);
  device.Clear(Color::black());
  device.Submit(list);
  Frame f;
  ASSERT_TRUE(device.ReadPixels(f.pixels, f.width, f.height));
  ASSERT_GE(f.width, 320);
  ASSERT_GE(f.height, 180);
  struct Probe {
    const char* what;
    int x, y;
    Color32 expected;
  };
  const Probe probes[] = {
      {"the opaque run", 20, 40, red},
      {"see-through over the opaque run", 70, 40, {127, 0, 128, 255}},
      {"see-through over the white", 140, 5, {127, 127, 255, 255}},
      {"opaque over the see-through", 130, 40, green},
      {"see-through over the opaque", 210, 40, {64, 255, 64, 255}},
      {"the short opaque run", 252, 3, green},
      {"the half see-through quad, see-through half", 268, 4, {127, 127, 255, 255}},
      {"the half see-through quad, opaque half", 264, 76, green},
  };
  for (int top : {0, 90})
    for (const Probe& p : probes) {
      const Color32 c = f.pixels[static_cast<size_t>(p.y + top) * f.width + p.x];
      EXPECT_NEAR(c.r, p.expected.r, 2) << p.what << " at " << top << ", " << device.driverName();
      EXPECT_NEAR(c.g, p.expected.g, 2) << p.what << " at " << top << ", " << device.driverName();
      EXPECT_NEAR(c.b, p.expected.b, 2) << p.what << " at " << top << ", " << device.driverName();
    }
}

TEST_F(BackendTest, UntexturedGeometryAfterAnAtlasKeepsItsColours) {
  auto device = engine::SdlRenderDevice::Create(window, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  ExpectUntexturedColoursAfterAnAtlas(*device);
  ExpectOpaqueRunsBlendAsBefore(*device);
}

// With a display (run the tests under xvfb-run without SDL_VIDEODRIVER=dummy), OpenGL must draw
// the same picture as the rasteriser, also when the device hands a large frame over in parts:
// every triangle once, in order. The shapes are see-through, so one drawn twice shows.
TEST_F(RenderTest, OpenGlDrawsWhatTheRasteriserDraws) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_Window* window = nullptr;
  std::unique_ptr<engine::SdlRenderDevice> gl;
  if (driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen") {
    engine::SdlRenderDevice::PrepareWindowAttributes();
    window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) gl = engine::SdlRenderDevice::Create(window, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!gl || gl->software() || gl->driverName().rfind("opengl", 0) != 0) {
    gl.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no OpenGL renderer on this display";
  }
  auto sky = std::make_shared<engine::Material>("Background", "Sky");
  sky->SetFloat("_NoiseAlpha", 0.6f);
  MeshObject("Backdrop", Quad(9, 5), sky, {0, 0, 5});
  for (int i = 0; i < 600; ++i) {
    Color c = Color::HSVToRGB((i % 13) / 13.0f, 0.7f, 1);
    c.a = 0.6f;
    auto* s = Circle("Dot", {-8.6f + 0.6f * (i % 30), -4.6f + 0.46f * (i / 30), 0}, 0.26f, c);
    s->shape = i % 3 == 0 ? engine::ShapeKind::Star : engine::ShapeKind::Circle;
  }
  renderer->UseShapeAtlas(true);  // as the OpenGL renderer draws shapes
  Render();  // unturned shapes move to their exact entries once their size held for a frame
  const Frame ours = Render();
  ExpectUntexturedColoursAfterAnAtlas(*gl);
  ExpectOpaqueRunsBlendAsBefore(*gl);
  auto glRenderer = engine::Renderer::Create(std::move(gl));
  glRenderer->RenderFrame();
  Frame theirs;
  ASSERT_TRUE(glRenderer->ReadPixels(theirs.pixels, theirs.width, theirs.height));
  glRenderer.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ASSERT_EQ(theirs.width, ours.width);
  ASSERT_EQ(theirs.height, ours.height);
  const PictureDifference d = Compare(ours, theirs, 24, "opengl");
  EXPECT_LT(d.mean, 1.5);
  EXPECT_LT(d.far, static_cast<int>(ours.pixels.size() / 100));
}

// The OpenGL device drops triangles that colour no pixel: off the target, or slivers between
// pixel centres. Cases at the edges of that rule, on a 10 x 8 target.
TEST(TriangleCullTest, CoversNoSampleFollowsPixelCentres) {
  using V = engine::DrawVertex;
  struct Case {
    const char* what;
    V a, b, c;
    bool none;
  };
  const Case cases[] = {
      {"a sliver between the centres of a column", {2.6f, 0, {}, 0, 0}, {3.4f, 7, {}, 0, 0}, {2.7f, 7, {}, 0, 0}, true},
      {"a sliver between the centres of a row", {0, 4.55f, {}, 0, 0}, {9, 5.45f, {}, 0, 0}, {9, 4.6f, {}, 0, 0}, true},
      {"a box touching a centre", {2.5f, 0, {}, 0, 0}, {2.9f, 7, {}, 0, 0}, {2.6f, 7, {}, 0, 0}, false},
      {"a sliver over a centre", {3.45f, 0, {}, 0, 0}, {3.55f, 7, {}, 0, 0}, {3.5f, 7, {}, 0, 0}, false},
      {"left of the target", {-5, 0, {}, 0, 0}, {0.45f, 7, {}, 0, 0}, {-1, 7, {}, 0, 0}, true},
      {"right of the target", {9.55f, 0, {}, 0, 0}, {20, 7, {}, 0, 0}, {12, 3, {}, 0, 0}, true},
      {"below the target", {0, 7.6f, {}, 0, 0}, {9, 30, {}, 0, 0}, {3, 9, {}, 0, 0}, true},
      {"over the whole target", {-50, -50, {}, 0, 0}, {60, -50, {}, 0, 0}, {0, 60, {}, 0, 0}, false},
      {"a corner on the last pixel", {9.4f, 7.4f, {}, 0, 0}, {12, 7.6f, {}, 0, 0}, {9.6f, 12, {}, 0, 0}, false},
      {"not a number", {NAN, 0, {}, 0, 0}, {1, 1, {}, 0, 0}, {2, 0, {}, 0, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::SdlRenderDevice::CoversNoSample(c.a, c.b, c.c, 10, 8), c.none) << c.what;
}

// Thousands of small random triangles, slivers and strays off the target: those said to cover no
// pixel centre draw nothing, on the engine's rasteriser and, with a display, on OpenGL itself
// (drawn straight through SDL, around the device's own dropping); the others are most of what
// shows, so the rule is not empty.
TEST(TriangleCullTest, TrianglesSaidToCoverNoCentreDrawNothing) {
  constexpr int kW = 96, kH = 64;
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const Color32 white{255, 255, 255, 255};
  std::vector<engine::DrawVertex> none, some;
  for (int i = 0; i < 4000; ++i) {
    const float x = uniform(-4, kW + 4), y = uniform(-4, kH + 4);
    const float size = i % 3 == 0 ? uniform(0.02f, 0.5f) : uniform(0.2f, 2.0f);
    const float along = i % 4 == 0 ? uniform(2, 12) : size;  // every fourth a long sliver
    const engine::DrawVertex a{x, y, white, 0, 0}, b{x + size, y + along * 0.3f, white, 0, 0},
        c{x + uniform(0, size), y + along, white, 0, 0};
    auto& into = engine::SdlRenderDevice::CoversNoSample(a, b, c, kW, kH) ? none : some;
    into.insert(into.end(), {a, b, c});
  }
  ASSERT_GT(none.size(), 3u * 800);
  ASSERT_GT(some.size(), 3u * 800);
  auto lit = [](const std::vector<Color32>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(), [](Color32 p) { return p.r != 0 || p.g != 0 || p.b != 0; });
  };
  auto drawn = [&](engine::RenderDevice& device, const std::vector<engine::DrawVertex>& vertices) {
    engine::DrawList list;
    engine::DrawBatch& b = list.BatchFor(nullptr, engine::BlendMode::Add);
    b.vertices = vertices;
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) b.indices.push_back(i);
    device.SetTarget(nullptr);
    device.Clear(Color::black());
    device.Submit(list);
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(device.ReadPixels(pixels, w, h));
    return lit(pixels);
  };
  auto software = engine::RenderDevice::Headless(kW, kH);
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(drawn(*software, none), 0);
  EXPECT_GT(drawn(*software, some), kW * kH / 4);

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_Window* window = nullptr;
  SDL_Renderer* gl = nullptr;
  if (driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen") {
    engine::SdlRenderDevice::PrepareWindowAttributes();
    window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (window) gl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }
  SDL_RendererInfo info{};
  if (gl && SDL_GetRendererInfo(gl, &info) == 0 && std::string(info.name).rfind("opengl", 0) == 0) {
    SDL_SetRenderDrawColor(gl, 0, 0, 0, 255);
    SDL_RenderClear(gl);
    for (size_t i = 0; i < none.size(); i += 3) {
      SDL_Vertex v[3];
      for (int k = 0; k < 3; ++k) v[k] = {{none[i + k].x, none[i + k].y}, {255, 255, 255, 255}, {0, 0}};
      SDL_RenderGeometry(gl, nullptr, v, 3, nullptr, 0);
    }
    std::vector<Color32> pixels(static_cast<size_t>(kW) * kH);
    ASSERT_EQ(SDL_RenderReadPixels(gl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kW * 4), 0) << SDL_GetError();
    EXPECT_EQ(lit(pixels), 0) << "OpenGL drew a triangle said to cover no pixel centre";
  }
  if (gl) SDL_DestroyRenderer(gl);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rendertest
