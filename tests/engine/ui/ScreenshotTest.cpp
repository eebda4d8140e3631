// Renders a small scene headless, as `--screenshot` does, and checks the pixels: the gradient
// backdrop, a shape, and text in English and Russian inside their rectangles and nowhere else.

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/BackgroundShader.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

constexpr int kWidth = 640, kHeight = 360;
const Color kTextColor{1, 0.85f, 0.1f, 1};
const Color kShapeColor{0.9f, 0.15f, 0.2f, 1};

class ScreenshotTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Screen::SetSize(kWidth, kHeight);
    renderer = Renderer::CreateHeadless(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    Canvas::AttachTo(*renderer);
  }

  void BuildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;

    // A quad over the whole view with the backdrop gradient, without grain so pixels are exact.
    background = std::make_shared<Material>("Background");
    background->SetColor("_Color1", Color{0.35f, 0.6f, 0.95f, 1});
    background->SetColor("_Color2", Color{0.1f, 0.25f, 0.55f, 1});
    background->SetFloat("_NoiseAlpha", 0);
    auto quad = std::make_shared<Mesh>("Backdrop");
    const float hw = 5.0f * kWidth / kHeight, hh = 5.0f;
    quad->SetVertices({{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}});
    quad->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    GameObject* bg = GameObject::Create("Background");
    bg->transform()->SetPosition({0, 0, 5});
    bg->AddComponent<MeshFilter>()->SetSharedMesh(quad);
    bg->AddComponent<MeshRenderer>()->SetSharedMaterial(background);
    bg->GetComponent<MeshRenderer>()->sortingOrder = -100;

    GameObject* dot = GameObject::Create("Dot");
    dot->transform()->SetPosition({0, 1.5f, 0});
    auto* shape = dot->AddComponent<VectorShape>();
    shape->shape = ShapeKind::Circle;
    shape->radius = 1.5f;
    shape->color = kShapeColor;
  }

  Text* Label(Canvas* canvas, const char* text, Vector2 position) {
    Text* t = AddGraphic<Text>("Label", canvas->transform(), position, {700, 160});
    t->text = text;
    t->fontSize = 72;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kTextColor;
    return t;
  }

  Color32 Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  static bool Near(Color32 a, Color c, int tolerance) {
    Color32 b = Color32::From(c);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  std::unique_ptr<Renderer> renderer;
  std::shared_ptr<Material> background;
  std::vector<Color32> pixels;
};

TEST_F(ScreenshotTest, GradientShapeAndTextInTwoLanguagesLandWhereExpected) {
  BuildWorld();
  Canvas* canvas = MakeCanvas();  // 1920 x 1080 units on 640 x 360 pixels: a third
  Text* english = Label(canvas, "Level complete", {-500, -330});
  Text* russian = Label(canvas, "Уровень пройден", {500, -330});

  Engine::Get().Step(1);
  renderer->RenderFrame();
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);

  // The backdrop is the gradient the shader describes (top brighter than the bottom).
  const float aspect = static_cast<float>(kWidth) / kHeight;
  for (auto [x, y] : {std::pair{20, 20}, std::pair{320, 12}, std::pair{620, 340}, std::pair{40, 300}}) {
    Vector2 uv{(x + 0.5f) / kWidth, 1 - (y + 0.5f) / kHeight};
    EXPECT_TRUE(Near(Pixel(x, y), BackgroundShader::Evaluate(*background, uv, aspect), 12)) << x << "," << y;
  }
  EXPECT_GT(Pixel(320, 12).b, Pixel(320, 350).b);

  // The circle: 1.5 units up, radius 1.5 units (36 px per unit).
  EXPECT_TRUE(Near(Pixel(320, 180 - 54), kShapeColor, 4));
  EXPECT_FALSE(Near(Pixel(320 + 80, 180 - 54), kShapeColor, 40));

  // Text: pixels of its colour inside each label's rectangle, none anywhere else.
  auto pixelRect = [&](Text* t) {
    auto c = t->rectTransform()->GetWorldCorners();
    return Rect{c[0].x, kHeight - c[2].y, c[2].x - c[0].x, c[2].y - c[0].y};  // window pixels, y down
  };
  Rect rects[2] = {pixelRect(english), pixelRect(russian)};
  int inside[2] = {0, 0}, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!Near(Pixel(x, y), kTextColor, 30)) continue;
      Vector2 p{x + 0.5f, y + 0.5f};
      if (rects[0].Contains(p)) ++inside[0];
      else if (rects[1].Contains(p)) ++inside[1];
      else ++outside;
    }
  EXPECT_GT(inside[0], 150);
  EXPECT_GT(inside[1], 150);
  EXPECT_EQ(outside, 0);
}

TEST_F(ScreenshotTest, ImagesDrawTheirSpriteOrThroughTheirMaterial) {
  Canvas* canvas = MakeCanvas();  // no world camera: only the canvas draws, over black
  // A 2:1 sprite kept in proportion inside a square: a band across its middle.
  auto texture = std::make_shared<Texture>(2, 1, "Two");
  texture->SetPixels({Color32{0, 255, 0, 255}, Color32{0, 255, 0, 255}});
  Image* sprite = AddGraphic<Image>("Sprite", canvas->transform(), {-480, 0}, {300, 300});
  sprite->sprite = Sprite::Create(texture);
  sprite->preserveAspect = true;
  // A fader at "_Slide" 1 covers its whole rectangle in its colour.
  Image* cover = AddGraphic<Image>("Cover", canvas->transform(), {480, 0}, {300, 300});
  auto fader = std::make_shared<Material>("Fader");
  fader->SetColor("_Color", Color{0.2f, 0.3f, 0.9f, 1});
  fader->SetFloat("_Slide", 1);
  cover->material = fader;

  renderer->RenderFrame();
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
  // The sprite square spans x 110..210 and y 130..230; its band y 155..205.
  EXPECT_TRUE(Near(Pixel(160, 180), Color::green(), 8));
  EXPECT_TRUE(Near(Pixel(160, 140), Color::black(), 8));
  EXPECT_TRUE(Near(Pixel(160, 220), Color::black(), 8));
  // The cover spans x 430..530.
  for (int x : {435, 480, 525}) EXPECT_TRUE(Near(Pixel(x, 180), Color{0.2f, 0.3f, 0.9f, 1}, 10)) << x;
  EXPECT_TRUE(Near(Pixel(420, 180), Color::black(), 8));
}

// Accelerated devices draw texts and small sprites from atlases; the picture must not change.
// The software device can use them too, which shows it pixel for pixel.
TEST_F(ScreenshotTest, TextsAndSpritesFromTheAtlasesLookAsFromTheirOwnTextures) {
  Canvas* canvas = MakeCanvas();
  Label(canvas, "Level complete", {-400, 300});
  Label(canvas, "Уровень пройден", {400, 300});
  // A sprite over part of a texture of distinct texels, opaque to its edges, stretched and
  // turned: filtering at its border must see its own edge texels, not the atlas round it.
  auto texture = std::make_shared<Texture>(8, 8, "Checks");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      texture->SetPixel(x, y, Color32{static_cast<uint8_t>(30 * x), static_cast<uint8_t>(30 * y), 200, 255});
  texture->Apply();
  Image* image = AddGraphic<Image>("Sprite", canvas->transform(), {-300, -200}, {500, 300});
  image->sprite = Sprite::Create(texture, Rect{2, 1, 5, 6});
  Image* turned = AddGraphic<Image>("Turned", canvas->transform(), {400, -200}, {300, 300});
  turned->sprite = Sprite::Create(texture);
  turned->transform()->SetLocalEulerAngles({0, 0, 20});
  // A large sprite keeps its own texture.
  auto large = std::make_shared<Texture>(300, 300, "Large");
  large->SetPixels(std::vector<Color32>(300 * 300, Color32{250, 120, 40, 255}));
  large->Apply();
  AddGraphic<Image>("Large", canvas->transform(), {0, -200}, {120, 120})->sprite = Sprite::Create(large);

  auto frame = [&] {
    Engine::Get().Step(1);
    renderer->RenderFrame();
    std::vector<Color32> out;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(out, w, h));
    return out;
  };
  frame();
  const std::vector<Color32> own = frame();
  renderer->UseImageAtlas(true);
  frame();
  const std::vector<Color32> atlas = frame();
  ASSERT_EQ(renderer->imageAtlas()->entryCount(), 3);
  ASSERT_EQ(own.size(), atlas.size());
  int differing = 0, coloured = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    const Color32 a = own[i], b = atlas[i];
    coloured += a.r + a.g + a.b > 0;
    differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
  }
  EXPECT_GT(coloured, 20000);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine::test
