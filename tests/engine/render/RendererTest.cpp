// The renderer end to end on the headless device: what is drawn where, in which order, what is
// left out, how bad content is reported, and the passes after the world (render textures,
// full-screen effects, overlays).

#include "engine/render/PostEffect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::LogCapture;
using engine::Material;
using engine::Vector3;

const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

using RendererTest = RenderTest;

TEST_F(RendererTest, DrawsAShapeWhereTheCameraSeesIt) {
  Circle("Dot", {2, 1, 0}, 1.0f, Color::red());
  Frame f = Render();
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {2, 1, 0}), kRed));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {2.7f, 1, 0}), kRed));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {3.3f, 1, 0}), kBackground));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-2, -1, 0}), kBackground));
  EXPECT_EQ(renderer->stats().renderers, 1);

  // Moving the camera moves the picture.
  cameraObject->transform()->SetPosition({2, 1, -10});
  f = Render();
  EXPECT_TRUE(ColorNear(f.At(kWidth / 2, kHeight / 2), kRed));
}

TEST_F(RendererTest, OrderIsSortingOrderThenDepthThenHierarchy) {
  struct Case {
    const char* name;
    int orderA, orderB;
    float zA, zB;
    bool aFirstInHierarchy;
    Color32 top;
  };
  const Case cases[] = {
      {"later sibling on top", 0, 0, 0, 0, true, kBlue},
      {"earlier sibling under", 0, 0, 0, 0, false, kRed},
      {"nearer on top", 0, 0, -1, 0, true, kRed},
      {"farther under whatever the hierarchy", 0, 0, 1, 0, false, kBlue},
      {"higher order on top of nearer", 1, 0, 5, -5, true, kRed},
      {"lower order under", -1, 0, -5, 5, false, kBlue},
  };
  for (const Case& c : cases) {
    SetUp();
    auto* first = Box("First", {}, {2, 2}, Color::red());
    auto* second = Box("Second", {}, {2, 2}, Color::blue());
    auto* a = c.aFirstInHierarchy ? first : second;
    auto* b = c.aFirstInHierarchy ? second : first;
    a->color = Color::red();
    b->color = Color::blue();
    a->sortingOrder = c.orderA;
    b->sortingOrder = c.orderB;
    a->transform()->SetPosition({0, 0, c.zA});
    b->transform()->SetPosition({0, 0, c.zB});
    const Frame f = Render();
    EXPECT_TRUE(ColorNear(f.At(kWidth / 2, kHeight / 2), c.top)) << c.name;
    TearDown();
  }
  SetUp();
}

TEST_F(RendererTest, LeavesOutWhatIsNotShown) {
  auto* inactive = Circle("Inactive", {-6, 0, 0}, 0.8f, Color::red());
  inactive->gameObject()->SetActive(false);
  auto* disabled = Circle("Disabled", {-3, 0, 0}, 0.8f, Color::red());
  disabled->SetEnabled(false);
  auto* masked = Circle("Masked", {0, 0, 0}, 0.8f, Color::red());
  masked->gameObject()->layer = 4;
  camera->cullingMask = ~(1 << 4);
  auto* parent = GameObject::Create("Hidden parent");
  parent->transform()->SetPosition({3, 0, 0});
  Circle("Child", {3, 0, 0}, 0.8f, Color::red(), parent->transform());
  parent->SetActive(false);
  Circle("Far away", {500, 0, 0}, 0.8f, Color::red());
  // Templates are dormant: they never draw.
  engine::Scene* templates = engine::Engine::Get().scenes().templates();
  auto* prefab = Circle("Prefab", {6, 0, 0}, 0.8f, Color::red());
  engine::Engine::Get().scenes().MoveGameObjectToScene(prefab->gameObject(), templates);

  const Frame f = Render();
  for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f})
    EXPECT_TRUE(ColorNear(PixelAtWorld(f, {x, 0, 0}), kBackground)) << "x = " << x;
  EXPECT_EQ(renderer->stats().renderers, 0);
}

TEST_F(RendererTest, BadContentIsReportedOnceAndTheFrameGoesOn) {
  auto broken = Quad(1, 1);
  broken->name = "BrokenQuad";
  broken->SetTriangles({0, 1, 2, 0, 2, 7});
  MeshObject("Broken", broken, nullptr, {-4, 0, 0});
  auto unknown = std::make_shared<Material>("NoSuchShader", "Odd");
  unknown->SetColor(Color::blue());
  MeshObject("Unknown shader", Quad(1, 1), unknown, {0, 0, 0});
  Circle("Fine", {4, 0, 0}, 1, Color::red());

  LogCapture log;
  Frame f;
  for (int i = 0; i < 3; ++i) f = Render();
  EXPECT_EQ(log.Count("BrokenQuad"), 1);
  EXPECT_EQ(log.Count("triangle index 7"), 1);
  EXPECT_EQ(log.Count("NoSuchShader"), 1);
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-4, 0, 0}), kBackground));  // skipped
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 0, 0}), kBlue));         // drawn with Default
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {4, 0, 0}), kRed));
}

TEST_F(RendererTest, SpritesDrawTheirRegionTintedAndFlipped) {
  auto texture = std::make_shared<engine::Texture>(4, 2, "Atlas");
  texture->filterMode = engine::FilterMode::Point;
  // Left half red, right half blue; the sprite uses the top-left 2 x 2 region... and the next.
  texture->SetPixels({kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue});
  auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 2), {0.5f, 0.5f}, 1.0f);  // 4 x 2 units
  auto* go = GameObject::Create("Sprite");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  Frame f = Render();
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-1, 0, 0}), kRed));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {1, 0, 0}), kBlue));
  r->flipX = true;
  r->color = Color(0.5f, 0.5f, 0.5f, 1);
  f = Render();
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {-1, 0, 0}), Color32{0, 0, 128, 255}));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {1, 0, 0}), Color32{128, 0, 0, 255}));
  EXPECT_TRUE(ColorNear(PixelAtWorld(f, {0, 1.5f, 0}), kBackground));
}

// Turns the image it is given into its red channel only.
class RedOnly : public engine::PostEffect {
 public:
  void OnRenderImage(const engine::Texture& source, const engine::PostEffectTarget& destination) override {
    if (!material) material = std::make_shared<Material>("Default", "RedOnly");
    material->SetColor(Color(1, 0, 0, 1));
    ++calls;
    destination.Blit(source, material.get());
  }
  int calls = 0;
};

TEST_F(RendererTest, PassesAfterTheWorldRunInOrder) {
  // A second camera draws a white disc into a texture first.
  auto target = std::make_shared<engine::RenderTexture>(64, 64, "View");
  auto* side = GameObject::Create("Side camera");
  side->transform()->SetPosition({100, 0, -10});
  auto* sideCamera = side->AddComponent<engine::Camera>();
  sideCamera->targetTexture = target;
  sideCamera->backgroundColor = Color::black();
  Circle("Seen from the side", {100, 0, 0}, 2, Color::white());

  Box("Magenta", {0, 0, 0}, {4, 4}, Color(1, 0, 1, 1));
  auto* effect = cameraObject->AddComponent<RedOnly>();
  std::vector<int> overlayOrder;
  renderer->AddOverlay([&](engine::DrawList& list, int w, int h) {
    overlayOrder.push_back(1);
    list.AddQuad(engine::Rect(0, 0, 10, 10), Color32{0, 255, 0, 255});
  });
  const int second = renderer->AddOverlay([&](engine::DrawList&, int w, int h) {
    overlayOrder.push_back(2);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
  });

  const Frame f = Render();
  EXPECT_EQ(effect->calls, 1);
  EXPECT_TRUE(ColorNear(f.At(kWidth / 2, kHeight / 2), kRed));        // magenta through the pass
  EXPECT_TRUE(ColorNear(f.At(5, 5), Color32{0, 255, 0, 255}));        // the overlay is after it
  EXPECT_EQ(overlayOrder, (std::vector<int>{1, 2}));

  auto seen = renderer->ReadPixels(*target);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(ColorNear(seen->GetPixel(32, 32), Color32{255, 255, 255, 255}));
  EXPECT_TRUE(ColorNear(seen->GetPixel(1, 1), Color32{0, 0, 0, 255}));

  renderer->RemoveOverlay(second);
  effect->SetEnabled(false);
  overlayOrder.clear();
  const Frame g = Render();
  EXPECT_EQ(overlayOrder, std::vector<int>{1});
  EXPECT_TRUE(ColorNear(g.At(kWidth / 2, kHeight / 2), Color32{255, 0, 255, 255}));
}

// The headless device, counting the clears it is asked for and noting the textures drawn with.
class CountingDevice : public engine::RenderDevice {
 public:
  explicit CountingDevice(std::unique_ptr<engine::RenderDevice> inner) : inner_(std::move(inner)) {}
  int width() const override { return inner_->width(); }
  int height() const override { return inner_->height(); }
  bool software() const override { return inner_->software(); }
  const std::string& driverName() const override { return inner_->driverName(); }
  void SetTarget(const engine::RenderTexture* target) override { inner_->SetTarget(target); }
  void Clear(const Color& color) override {
    ++clears;
    inner_->Clear(color);
  }
  void Submit(const engine::DrawList& list) override {
    for (const engine::DrawBatch& b : list.batches())
      if (b.texture && !b.indices.empty()) texturesDrawn.push_back(b.texture->name);
    inner_->Submit(list);
  }
  bool ReadPixels(std::vector<Color32>& out, int& w, int& h) override { return inner_->ReadPixels(out, w, h); }
  void Present() override { inner_->Present(); }
  void ReleaseUnusedTextures() override { inner_->ReleaseUnusedTextures(); }
  int textureCount() const override { return inner_->textureCount(); }
  int clears = 0;
  std::vector<std::string> texturesDrawn;

 private:
  std::unique_ptr<engine::RenderDevice> inner_;
};

// An atlas shape square to the view that keeps its size on screen is drawn from an entry at
// exactly that size, sampled by nearest texel; turned, stretched or resized ones are filtered.
TEST_F(RendererTest, SteadyAtlasShapesSquareToTheViewSampleTheNearestTexel) {
  auto owned = std::make_unique<CountingDevice>(engine::RenderDevice::Headless(kWidth, kHeight));
  CountingDevice* device = owned.get();
  renderer = engine::Renderer::Create(std::move(owned));
  renderer->UseShapeAtlas(true);
  auto* s = Circle("Dot", {0.3f, 0.1f, 0}, 1, Color::green());
  const std::string point = "ShapeAtlasPoint", filtered = "ShapeAtlas";
  const auto drawnWith = [&] {
    device->texturesDrawn.clear();
    Render();
    return device->texturesDrawn;
  };
  EXPECT_EQ(drawnWith(), std::vector<std::string>{filtered});  // its first frame: no size held yet
  EXPECT_EQ(drawnWith(), std::vector<std::string>{point});
  struct Case {
    float angle;
    engine::Vector3 scale;
    std::string texture;
  };
  const Case cases[] = {{0, {1.5f, 1.5f, 1}, point},  {90, {1, 1, 1}, point},      {180, {-1, 1, 1}, point},
                        {20, {1, 1, 1}, filtered},    {0, {1.1f, 1, 1}, filtered}, {90.5f, {1, 1, 1}, filtered}};
  for (const Case& c : cases) {
    s->transform()->SetLocalEulerAngles({0, 0, c.angle});
    s->transform()->SetLocalScale(c.scale);
    drawnWith();
    EXPECT_EQ(drawnWith(), std::vector<std::string>{c.texture}) << c.angle << " degrees, x scale " << c.scale.x;
  }
  // Growing frame by frame it never holds a size: filtered all along.
  for (int i = 0; i < 3; ++i) {
    s->transform()->SetLocalScale(engine::Vector3(1.0f + 0.1f * i, 1.0f + 0.1f * i, 1));
    EXPECT_EQ(drawnWith(), std::vector<std::string>{filtered});
  }
}

// Clearing is a pass over every pixel: skipped when an opaque backdrop covers the whole view,
// kept where the backdrop leaves some of it showing.
TEST_F(RendererTest, ABackdropOverTheWholeViewTakesThePlaceOfTheClear) {
  auto owned = std::make_unique<CountingDevice>(engine::RenderDevice::Headless(kWidth, kHeight));
  CountingDevice* device = owned.get();
  renderer = engine::Renderer::Create(std::move(owned));
  auto sky = std::make_shared<Material>("Background", "Sky");
  sky->SetColor("_Color1", Color(0.9f, 0.6f, 0.3f));
  auto* backdrop = MeshObject("Backdrop", Quad(5.0f * kWidth / kHeight, 5), sky, {0, 0, 5});
  Circle("Dot", {0, 0, 0}, 1, Color(0, 1, 0, 0.5f));
  Frame f = Render();
  EXPECT_EQ(device->clears, 0);
  for (int x : {0, kWidth - 1})
    for (int y : {0, kHeight - 1}) EXPECT_FALSE(ColorNear(f.At(x, y), kBackground, 10)) << x << ", " << y;
  // Moved a unit left it leaves a strip on the right, where the camera's colour shows.
  backdrop->transform()->SetPosition({-1, 0, 5});
  f = Render();
  EXPECT_EQ(device->clears, 1);
  EXPECT_TRUE(ColorNear(f.At(kWidth - 2, kHeight / 2), kBackground, 0));
  EXPECT_FALSE(ColorNear(f.At(kWidth - 30, kHeight / 2), kBackground, 10));
  // A camera that does not clear is not cleared, backdrop or not.
  camera->clearFlags = engine::CameraClearFlags::Nothing;
  Render();
  EXPECT_EQ(device->clears, 1);
}

TEST_F(RendererTest, ASteadyFrameDoesNotAllocate) {
  for (int i = 0; i < 200; ++i) {
    auto* s = Circle("Shape", {-8.0f + (i % 20) * 0.8f, -4.0f + (i / 20) * 0.8f, 0}, 0.3f, Color::green());
    s->softEdge = 0.05f;
  }
  auto background = std::make_shared<Material>("Background", "Sky");
  MeshObject("Backdrop", Quad(9, 5), background, {0, 0, 5});
  renderer->AddOverlay([](engine::DrawList& list, int, int) { list.AddQuad(engine::Rect(0, 0, 8, 8), Color32{}); });
  Render();
  Render();
  const long before = testsupport::AllocationCount();
  renderer->RenderFrame();
  EXPECT_EQ(testsupport::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// An exact entry is drawn texel for pixel wherever the shape sits: moved by a fraction of a
// pixel, the picture moves by a whole one, unchanged; no texel shows twice or goes missing
// (the entry's size is a step off the size on screen, enough to drift a fifth of a pixel
// across this disc without the snapping).
TEST_F(RendererTest, ExactAtlasShapesShowEachTexelOnceWhereverTheySit) {
  renderer->UseShapeAtlas(true);
  auto* disc = Circle("Disc", {0, 0, 0}, 4, Color::white());
  const auto frameAt = [&](float pixels) {
    disc->transform()->SetPosition({pixels / 18.0f, 0, 0});
    Render();
    return Render();
  };
  const Frame still = frameAt(0);
  const auto movedBy = [&](const Frame& f, int dx) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x + dx < kWidth; ++x)
        if (!ColorNear(f.At(x + dx, y), still.At(x, y), 0)) return false;
    return true;
  };
  for (int tenth = 1; tenth < 10; ++tenth) {
    const Frame f = frameAt(tenth * 0.1f);
    EXPECT_TRUE(movedBy(f, 0) || movedBy(f, 1)) << tenth << " tenths of a pixel";
  }
}

// Accelerated renderers draw shapes as quads from an atlas; the picture must be the one the
// triangles give.
TEST_F(RendererTest, AtlasQuadsLookLikeTheShapesTriangles) {
  const engine::ShapeKind kinds[] = {engine::ShapeKind::Circle, engine::ShapeKind::Ring, engine::ShapeKind::Star,
                                     engine::ShapeKind::Arrow};
  for (int i = 0; i < 4; ++i) {
    auto* s = Circle("Shape", {-6.0f + 4 * i, 0, 0}, 1.5f, Color::HSVToRGB(i / 4.0f, 0.7f, 1));
    s->shape = kinds[i];
    s->innerRadius = 0.8f;
    s->size = {3, 2};
    s->transform()->SetLocalEulerAngles({0, 0, 20.0f * i});
  }
  ASSERT_FALSE(renderer->usesShapeAtlas());  // software draws triangles
  const Frame triangles = Render();
  renderer->UseShapeAtlas(true);
  Render();  // the unturned shape moves to its exact entry once its size held for a frame
  const Frame quads = Render();
  EXPECT_EQ(renderer->stats().triangles, 4 * 2);
  const PictureDifference d = Compare(quads, triangles, 64, "atlas");
  EXPECT_LT(d.mean, 1.0);
  EXPECT_LT(d.far, 40);  // a few edge pixels, resampled
}

}  // namespace
}  // namespace rendertest

namespace {

// The start-up line never calls a CPU's OpenGL accelerated, and names the implementation.
TEST(RendererDescription, NamesTheOpenGlImplementationAndWhetherAGpuDraws) {
  struct Case {
    const char* driver;
    bool software;
    const char* glRenderer;
    const char* line;
  };
  const Case cases[] = {
      {"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)", "opengl (software OpenGL: llvmpipe (LLVM 15.0.6, 256 bits))"},
      {"opengl", false, "softpipe", "opengl (software OpenGL: softpipe)"},
      {"opengles2", false, "Software Rasterizer", "opengles2 (software OpenGL: Software Rasterizer)"},
      {"opengl", false, "GDI Generic", "opengl (software OpenGL: GDI Generic)"},
      {"opengl", false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)",
       "opengl (accelerated: AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6))"},
      {"opengl", false, "", "opengl (accelerated)"},
      {"software", true, "", "software (software)"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Renderer::DescribeDevice(c.driver, c.software, c.glRenderer), c.line);
}

}  // namespace
