// The UI as content describes it: a canvas prefab loaded from JSON through the reflection path,
// and a copy of a laid-out subtree under a parent of another size.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UITestSupport.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

namespace engine::test {
namespace {

class UIContentTest : public UITest {
 protected:
  // The loader builds components from the type names in the JSON, so the types are registered
  // before a test loads anything. The base set-up runs first, and the same registration calls are
  // repeated for each test.
  void SetUp() override {
    UITest::SetUp();
    TypeRegistry& r = TypeRegistry::Get();
    RegisterCoreTypes(r);
    RegisterRenderTypes(r);
    RegisterUITypes(r);
  }
};

// Sizes and positions are in units of the 1920 x 1080 reference, so the test multiplies them by
// the scale factor to get pixels. The button's pivot is its lower-right corner, placed at (1880,
// 40) units; at a scale of 2/3 it covers x 1053.3 to 1253.3 and y 26.7 to 93.3. Its trigger finds
// Title by name, though Title is a sibling and not a child.
const char* kCanvas = R"({
  "name": "Canvas",
  "components": [
    {"type": "RectTransform"},
    {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
    {"type": "Canvas", "sortingOrder": 2},
    {"type": "GraphicRaycaster"}
  ],
  "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "sizeDelta": [-100, 120], "anchoredPosition": [0, -20]},
      {"type": "Text", "text": "Привет", "fontSize": 48, "fontStyle": "Bold", "alignment": "MiddleCenter",
       "horizontalOverflow": "Overflow", "color": "#FF8000FF", "raycastTarget": false}
    ]},
    {"name": "Button", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "sizeDelta": [300, 100], "anchoredPosition": [-40, 40]},
      {"type": "Image", "color": "#00FF00FF"},
      {"type": "CanvasGroup", "alpha": 0.5, "interactable": false},
      {"type": "PointerDownTrigger", "onPointerDown": [
        {"target": "Title", "component": "GameObject", "method": "SetActive", "arg": false}]}
    ]}
  ]
})";

TEST_F(UIContentTest, CanvasPrefabLoadsWithEveryFieldAndLaysOut) {
  Screen::SetSize(1280, 720);
  LogCapture log;
  GameObject* root = ContentLoader::BuildPrefab(nlohmann::json::parse(kCanvas), "ui_test.json");
  ASSERT_NE(root, nullptr);
  // A line logged during the build fails the test, so a complaint from the loader is noticed even
  // when it still returns an object.
  for (const auto& line : log.lines()) ADD_FAILURE() << line.text;

  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 2);
  // Both axes shrink alike, 1280 / 1920 = 720 / 1080 = 2/3, so matchWidthOrHeight does not affect
  // the result at this screen size.
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3, 1e-5f);

  GameObject* title = root->FindChild("Title");
  auto* text = title->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Привет");
  EXPECT_EQ(text->fontStyle, FontStyle::Bold);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow, HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->color, (Color{1, 128 / 255.0f, 0, 1}));
  // Stretched along the top with 50-unit margins, 20 units down: in pixels a third smaller.
  auto corners = static_cast<RectTransform*>(title->transform())->GetWorldCorners();
  // The stretched width is 1920 - 100 = 1820 units, centred by the pivot, which leaves 50 units or
  // 33.3 pixels on each side. Corner 1 is the top left, corner 2 the top right.
  EXPECT_NEAR(corners[1].x, 50 * 2.0f / 3, 0.05f);
  EXPECT_NEAR(corners[1].y, 720 - 20 * 2.0f / 3, 0.05f);
  EXPECT_NEAR(corners[2].x, 1280 - 50 * 2.0f / 3, 0.05f);

  GameObject* button = root->FindChild("Button");
  // (1240, 40) is inside the button and far below the title. The button is hit although its group
  // is not interactable.
  auto hits = GraphicRaycaster::RaycastAll({1280 - 40, 40});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, button);
  EXPECT_FALSE(CanvasGroup::IsInteractable(button));

  // The trigger's event, bound in content, runs when the event system sees a press on it.
  auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  // The press runs the trigger in spite of the group's interactable being false, and the bound
  // call SetActive(false) clears the title's own active flag.
  events->ProcessPointer({1280 - 40, 40}, true, false);
  EXPECT_FALSE(title->activeSelf());
}

// Under Small the badge's pivot is at (650, 680): 960 - 500 + 200 - 10 and 540 + 150 - 10. The
// same anchors and offset under Large give (1800, 880). Copying the local position (190, 140)
// instead would give (1550, 680), so the copy must be placed from its anchors.
TEST_F(UIContentTest, ACopyKeepsItsAnchoredLayoutUnderAParentOfAnotherSize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* small = MakeRect("Small", canvas->transform(), {-500, 0}, {400, 300});
  RectTransform* large = MakeRect("Large", canvas->transform(), {400, 0}, {900, 700});
  RectTransform* badge = MakeRect("Badge", small, {}, {80, 80});
  badge->SetAnchorMin({1, 1});
  badge->SetAnchorMax({1, 1});
  badge->SetAnchoredPosition({-10, -10});
  badge->gameObject()->AddComponent<Image>()->color = Color::red();

  GameObject* copy = Instantiate(badge->gameObject(), large);
  // transform() returns the base type; the cast proves that the copy has a RectTransform, and the
  // assertion stops the test before a null one is used.
  auto* rt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-10, -10}));
  EXPECT_EQ(rt->anchorMin(), (Vector2{1, 1}));
  // The top-right corner of the large panel, pulled in by 10 and the badge's half size.
  EXPECT_EQ(Vector2(rt->position()), (Vector2{960 + 400 + 450 - 10, 540 + 350 - 10}));
  EXPECT_EQ(copy->GetComponent<Image>()->color, Color::red());
}

}  // namespace
}  // namespace engine::test
