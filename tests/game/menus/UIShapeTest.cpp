// The canvas's vector shapes: drawn inside their rectangle in window pixels at any canvas
// scale, in their colour times the faded colour, tint and group alpha, and meshed again only
// when their geometry changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/UIShape.h"

namespace menutest {
namespace {

class UIShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Engine::Get().scenes().CreateScene("Main");
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    canvas = root->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("Shape", root->transform());
    rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({300, 150});
    rt->SetAnchoredPosition({0, 0});
    shape = go->AddComponent<game::UIShape>();
  }
  void TearDown() override { engine::Engine::Reset(); }

  /// The shape's triangles for a window of the screen's size.
  engine::DrawList Draw() {
    engine::DrawList list;
    canvas->Draw(list, engine::Screen::width(), engine::Screen::height());
    return list;
  }
  static engine::Rect Bounds(const engine::DrawList& list) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& batch : list.batches())
      for (const auto& v : batch.vertices) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
      }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* rt = nullptr;
  game::UIShape* shape = nullptr;
};

TEST_F(UIShapeTest, EachKindFillsItsRectangleInWindowPixels) {
  // 300 x 150 canvas units in the middle of a 1280 x 720 window are 200 x 100 pixels.
  struct Case {
    engine::ShapeKind kind;
    float width, height;
  };
  for (const Case c : {Case{engine::ShapeKind::RoundedBox, 200, 100}, Case{engine::ShapeKind::Circle, 100, 100},
                       Case{engine::ShapeKind::Arrow, 200, 100}, Case{engine::ShapeKind::Ring, 100, 100}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    shape->shape = c.kind;
    const engine::DrawList list = Draw();
    ASSERT_GT(list.triangleCount(), 0);
    const engine::Rect b = Bounds(list);
    // About one pixel of soft edge all round.
    EXPECT_NEAR(b.width, c.width + 2, 1.5f);
    EXPECT_NEAR(b.height, c.height + 2, 1.5f);
    EXPECT_NEAR(b.center().x, 640, 0.5f);
    EXPECT_NEAR(b.center().y, 360, 0.5f);
  }
}

// On an accelerated device each shape is one quad from the renderer's atlas; the picture is the
// one its triangles give.
TEST_F(UIShapeTest, FromTheAtlasAShapeLooksAsItsTriangles) {
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateHeadless(1280, 720);
  ASSERT_TRUE(renderer);
  engine::Canvas::AttachTo(*renderer);
  shape->shapeColor = engine::Color(1.0f, 0.8f, 0.2f, 1);
  const auto frame = [&] {
    renderer->RenderFrame();
    std::vector<engine::Color32> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(pixels, w, h));
    return pixels;
  };
  for (const engine::ShapeKind kind : {engine::ShapeKind::RoundedBox, engine::ShapeKind::Star, engine::ShapeKind::Ring}) {
    SCOPED_TRACE(static_cast<int>(kind));
    shape->shape = kind;
    renderer->UseShapeAtlas(false);
    const std::vector<engine::Color32> triangles = frame();
    const int meshTriangles = renderer->stats().triangles;
    renderer->UseShapeAtlas(true);
    const std::vector<engine::Color32> quad = frame();
    EXPECT_EQ(renderer->stats().triangles, 2);
    EXPECT_GT(meshTriangles, 2);
    ASSERT_EQ(quad.size(), triangles.size());
    long total = 0;
    int far = 0;
    for (size_t i = 0; i < quad.size(); ++i) {
      const int d = std::max({std::abs(quad[i].r - triangles[i].r), std::abs(quad[i].g - triangles[i].g),
                              std::abs(quad[i].b - triangles[i].b)});
      total += d;
      if (d > 64) ++far;
    }
    EXPECT_LT(static_cast<double>(total) / quad.size(), 0.05);
    EXPECT_LT(far, 20);
  }
}

TEST_F(UIShapeTest, ColourMultipliesTheFadedColourTintAndGroupAlpha) {
  shape->shapeColor = {1.0f, 0.8f, 0.2f, 1.0f};
  shape->color = {1, 1, 1, 0.5f};
  shape->SetTint({0.5f, 1, 1, 1});
  shape->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  const engine::DrawList list = Draw();
  uint8_t alpha = 0;
  engine::Color32 inside{};
  for (const auto& v : list.batches()[0].vertices)
    if (v.color.a > alpha) alpha = v.color.a, inside = v.color;
  EXPECT_EQ(inside.r, 128);
  EXPECT_EQ(inside.g, 204);
  EXPECT_EQ(inside.b, 51);
  EXPECT_EQ(inside.a, 64);

  shape->color.a = 0;
  EXPECT_EQ(Draw().triangleCount(), 0);
}

TEST_F(UIShapeTest, OnlyAChangeOfGeometryMeshesItAgain) {
  Draw();
  const int built = shape->buildCount();
  shape->shapeColor = engine::Color::red();
  rt->SetAnchoredPosition({100, 40});
  Draw();
  EXPECT_EQ(shape->buildCount(), built);
  rt->SetSizeDelta({320, 150});
  Draw();
  EXPECT_EQ(shape->buildCount(), built + 1);
  // A screen growing through its show animation re-meshes a few times, not every frame.
  for (int i = 0; i <= 30; ++i) {
    const float s = 1.5f - 0.5f * static_cast<float>(i) / 30.0f;
    rt->SetLocalScale({s, s, 1});
    Draw();
  }
  EXPECT_LE(shape->buildCount(), built + 1 + 4);
}

}  // namespace
}  // namespace menutest
