// The two devices must draw the same picture: the engine's rasteriser (headless) against SDL's
// own renderer through SDL_RenderGeometry (what draws with a window), here SDL's software
// renderer on the dummy video driver. Edges may round differently; the image may not.

#include <SDL.h>

#include <algorithm>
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

TEST_F(BackendTest, UntexturedGeometryAfterAnAtlasKeepsItsColours) {
  auto device = engine::SdlRenderDevice::Create(window, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  ExpectUntexturedColoursAfterAnAtlas(*device);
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

}  // namespace
}  // namespace rendertest
