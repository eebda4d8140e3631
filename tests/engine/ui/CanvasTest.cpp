/*
 * Follows a canvas from the window size to the quads it draws: the scaler turns the window size
 * into a scale factor, the canvas sizes its root rectangle by that factor, and DrawAll writes
 * quads in window pixels whose alpha includes the canvas groups above them. The expected numbers
 * rest on a reference size of 1920 x 1080. World corners count upwards from the bottom of the
 * window, drawn vertices downwards from the top.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::test {
namespace {

class CanvasTest : public UITest {};

TEST_F(CanvasTest, ScalerMatchesWidthHeightABlendOrShrinksToFit) {
  struct Case {
    float width, height, match, expected;
  };
  // A match between 0 and 1 blends the two ratios as powers, not as a plain average: 3840 x 1080
  // has ratios 2 and 1, and halfway gives the square root of 2, not 1.5. Likewise 960 x 2160 has
  // ratios 0.5 and 2, which cancel to 1. A window of size zero gives 1, so layout never scales by
  // zero.
  const Case cases[] = {
      {1920, 1080, 0, 1},          {1280, 720, 0, 2.0f / 3},  {1280, 720, 1, 2.0f / 3},
      {3840, 1080, 0, 2},          {3840, 1080, 1, 1},        {3840, 1080, 0.5f, 1.41421356f},
      {960, 2160, 0.5f, 1},        {0, 0, 0, 1},
  };
  CanvasScaler scaler;
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.expected, 1e-4f)
        << c.width << "x" << c.height << " match " << c.match;
  }
  // Shrink: the smaller scale, so the reference rectangle fits whole whatever the match says.
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  // For 720 x 1280 the ratios are 0.375 and about 1.19, and the smaller one wins.
  const Case shrunk[] = {{1280, 720, 0.5f, 2.0f / 3}, {3840, 1080, 0.5f, 1}, {720, 1280, 0.5f, 0.375f}, {0, 0, 0, 1}};
  for (const Case& c : shrunk)
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.width, c.height), c.expected, 1e-4f) << c.width << "x" << c.height << " shrink";
  // In this mode the window size no longer matters and scaleFactor is returned as set.
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(1280, 720), 2);
}

TEST_F(CanvasTest, RootRectCoversTheScreenInCanvasUnits) {
  // The size is set before the canvas is made because the first checks run without a frame in
  // between.
  Screen::SetSize(1280, 720);
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = canvas->rectTransform();
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3, 1e-5f);
  EXPECT_NEAR(rt->rect().width, 1920, 1e-2f);
  EXPECT_NEAR(rt->rect().height, 1080, 1e-2f);
  auto corners = rt->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-3f);
  EXPECT_NEAR(corners[2].x, 1280, 1e-2f);
  EXPECT_NEAR(corners[2].y, 720, 1e-2f);

  // A 300-unit button at the bottom-left corner measures 200 pixels.
  RectTransform* button = MakeRect("Button", rt, {}, {300, 150});
  // With both anchors and the pivot at the corner, position zero puts the button's own corner on
  // the canvas's, so its top right corner reads directly as its size in pixels: 300 and 150 times
  // 2/3.
  button->SetAnchorMin({0, 0});
  button->SetAnchorMax({0, 0});
  button->SetPivot({0, 0});
  button->SetAnchoredPosition({0, 0});
  EXPECT_NEAR(button->GetWorldCorners()[2].x, 200, 1e-2f);
  EXPECT_NEAR(button->GetWorldCorners()[2].y, 100, 1e-2f);

  // The window grows: the frame lays the canvas out again and the button keeps its corner.
  Screen::SetSize(1920, 1080);
  Engine::Get().Step(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_NEAR(button->GetWorldCorners()[2].x, 300, 1e-2f);

  // A canvas put on a plain object gives it a RectTransform of its own.
  Canvas* bare = GameObject::Create("Bare")->AddComponent<Canvas>();
  ASSERT_NE(bare->rectTransform(), nullptr);
  EXPECT_NEAR(bare->rectTransform()->rect().width, 1920, 1e-2f);
}

// The leaf has no group itself, so each answer comes from walking up its parents.
TEST_F(CanvasTest, NestedGroupsMultiplyAlphaAndAnyFalseFlagWins) {
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("Outer", canvas->transform(), {}, {10, 10});
  RectTransform* inner = MakeRect("Inner", outer, {}, {10, 10});
  RectTransform* leaf = MakeRect("Leaf", inner, {}, {10, 10});
  auto* a = outer->gameObject()->AddComponent<CanvasGroup>();
  auto* b = inner->gameObject()->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.4f;
  EXPECT_NEAR(CanvasGroup::GetAlpha(leaf->gameObject()), 0.2f, 1e-6f);
  EXPECT_TRUE(CanvasGroup::IsInteractable(leaf->gameObject()));

  a->interactable = false;
  EXPECT_FALSE(CanvasGroup::IsInteractable(leaf->gameObject()));
  // The inner group's own values still count: alpha is 0.4 rather than 0.2, and the outer group's
  // false flag is no longer seen.
  b->ignoreParentGroups = true;  // the chain stops at the inner group
  EXPECT_TRUE(CanvasGroup::IsInteractable(leaf->gameObject()));
  EXPECT_NEAR(CanvasGroup::GetAlpha(leaf->gameObject()), 0.4f, 1e-6f);
  b->ignoreParentGroups = false;

  b->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::IsBlockingRaycasts(leaf->gameObject()));
  // A flag reaches only downwards, so the outer object is untouched by its child's group.
  EXPECT_TRUE(CanvasGroup::IsBlockingRaycasts(outer->gameObject()));
  b->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_TRUE(CanvasGroup::IsBlockingRaycasts(leaf->gameObject()));
  EXPECT_NEAR(CanvasGroup::GetAlpha(leaf->gameObject()), 0.5f, 1e-6f);
}

// The colour of the quad drawn for each image, in drawing order.
std::vector<Color32> QuadColors(const DrawList& list) {
  std::vector<Color32> out;
  // One batch may hold several quads of four vertices each, and the first vertex stands for its
  // quad.
  for (const DrawBatch& b : list.batches())
    for (size_t i = 0; i + 3 < b.vertices.size(); i += 4) out.push_back(b.vertices[i].color);
  return out;
}

// The red value of each image is its expected place in the drawing order. The canvas that must
// come last is created first, so creation order alone cannot pass, and A1 must come before B
// although B is a sibling of its parent. The inactive object and the disabled image must add no
// quad, which leaves four.
TEST_F(CanvasTest, DrawsDepthFirstLaterSiblingsOnTopAndCanvasesBySortingOrder) {
  Canvas* top = MakeCanvas("Top");
  top->sortingOrder = 5;
  Canvas* bottom = MakeCanvas("Bottom");
  auto colored = [](Image* image, uint8_t r) {
    image->color = Color32{r, 0, 0, 255}.ToColor();
    return image->transform();
  };
  Transform* a = colored(AddGraphic<Image>("A", bottom->transform(), {}, {10, 10}), 1);
  colored(AddGraphic<Image>("A1", a, {}, {10, 10}), 2);
  colored(AddGraphic<Image>("B", bottom->transform(), {}, {10, 10}), 3);
  colored(AddGraphic<Image>("T", top->transform(), {}, {10, 10}), 4);
  Image* hidden = AddGraphic<Image>("Hidden", bottom->transform(), {}, {10, 10});
  hidden->gameObject()->SetActive(false);
  Image* off = AddGraphic<Image>("Off", bottom->transform(), {}, {10, 10});
  off->SetEnabled(false);

  DrawList list;
  Canvas::DrawAll(list, 1920, 1080);
  std::vector<Color32> colors = QuadColors(list);
  ASSERT_EQ(colors.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colors[i].r, i + 1) << "quad " << i;
}

TEST_F(CanvasTest, QuadsAreInWindowPixelsWithGroupAlphaAndTint) {
  Screen::SetSize(1280, 720);
  Canvas* canvas = MakeCanvas();
  Image* image = AddGraphic<Image>("Box", canvas->transform(), {}, {300, 150});
  RectTransform* rt = image->rectTransform();
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({0, 1});
  rt->SetPivot({0, 1});
  // Measured from the top left anchor with y pointing up, so -60 units become 40 pixels down at a
  // scale of 2/3, and 30 units become 20 pixels across.
  rt->SetAnchoredPosition({30, -60});
  image->color = Color{1, 0.5f, 0, 1};
  image->SetTint(Color{1, 1, 1, 0.5f});
  canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

  DrawList list;
  Canvas::DrawAll(list, 1280, 720);
  ASSERT_EQ(list.batches().size(), 1u);
  const auto& v = list.batches()[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Top-left corner 20 px from the left and 40 px from the top; 200 x 100 pixels.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const auto& p : v) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 20, 1e-2f);
  EXPECT_NEAR(minY, 40, 1e-2f);
  EXPECT_NEAR(maxX, 220, 1e-2f);
  EXPECT_NEAR(maxY, 140, 1e-2f);
  // Image, tint and group alpha multiply to 1 x 0.5 x 0.5 = 0.25, which is 63.75 of 255 and rounds
  // to 64. Green 0.5 rounds to 128 in the same way; the group leaves the colour channels alone.
  EXPECT_EQ(v[0].color, (Color32{255, 128, 0, 64}));
}

}  // namespace
}  // namespace engine::test
