/*
 * Checks how anchors, pivot, size and anchored position together place a rectangle, and how these
 * values follow when something else changes. The tests work on a 1920 x 1080 canvas with one pixel
 * per unit, so expected numbers can be read as screen pixels from the bottom left, with the centre
 * at (960, 540). They set layout values or move the transform, then compare world corners and the
 * values read back. Corner 0 is the bottom left, 1 the top left and 2 the top right.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace engine::test {
namespace {

class RectTransformTest : public UITest {};

// Compares each axis on its own. A failure is reported at the lines in here and does not stop the
// calling test.
void ExpectNear(Vector2 actual, Vector2 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  Canvas* canvas = MakeCanvas();  // 1920 x 1080 canvas units, one pixel each
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expectedWorld;  // screen pixels, origin bottom-left
  };
  // A size is the anchors' span plus sizeDelta. In the second case the anchor is (1920, 1080), the
  // pivot lands at (1910, 1070), and 300 x 50 to its lower left starts at (1610, 1020). In the
  // last, 1920 - 40 = 1880 and 1080 - 40 = 1040, which the central pivot spreads as 20 on each
  // side.
  const Case cases[] = {
      // Centred 200 x 100 box.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
      // Anchored to the top-right corner, pivot at its own top-right, pulled in by 10.
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 50}, {1610, 1020, 300, 50}},
      // Stretched over the whole width, 100 high at the bottom.
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}, {0, 0, 1920, 100}},
      // Stretched both ways with a 20 margin on each side.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Box", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.position);
    auto corners = rt->GetWorldCorners();
    // Two opposite corners are enough to fix a rectangle that is not rotated.
    ExpectNear(corners[0], c.expectedWorld.min());
    ExpectNear(corners[2], c.expectedWorld.max());
    ExpectNear(rt->rect().size(), c.expectedWorld.size());
    ExpectNear(rt->anchoredPosition(), c.position);
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {400, 200});
  // A stretched header along the panel's top and a button pinned to its right edge.
  RectTransform* header = MakeRect("Header", panel, {}, {});
  header->SetAnchorMin({0, 1});
  header->SetAnchorMax({1, 1});
  header->SetPivot({0.5f, 1});
  header->SetSizeDelta({0, 40});
  header->SetAnchoredPosition({0, 0});
  RectTransform* button = MakeRect("Button", header, {}, {30, 30});
  button->SetAnchorMin({1, 0.5f});
  button->SetAnchorMax({1, 0.5f});
  button->SetAnchoredPosition({-20, 0});

  // Changes the panel alone; the header and the button two levels down must follow. The panel now
  // covers x 560 to 1360 and y 390 to 690, and the header its top 40 units. The button hangs from
  // the middle of the header's right edge, (1360, 670), less 20 across.
  panel->SetSizeDelta({800, 300});

  EXPECT_NEAR(header->rect().width, 800, 1e-3f);
  ExpectNear(header->anchoredPosition(), {0, 0});
  ExpectNear(header->GetWorldCorners()[1], {560, 690});  // top-left of the panel
  ExpectNear(button->anchoredPosition(), {-20, 0});
  ExpectNear(button->position(), {960 + 400 - 20, 690 - 20});
}

TEST_F(RectTransformTest, MovingTheTransformUpdatesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = MakeRect("A", canvas->transform(), {0, 0}, {100, 100});
  RectTransform* b = MakeRect("B", canvas->transform(), {300, 200}, {50, 50});
  // The anchors are at the parent's centre, so the anchored position equals the local one; z is
  // carried along beside it.
  a->SetLocalPosition({10, 20, 5});
  ExpectNear(a->anchoredPosition(), {10, 20});
  EXPECT_FLOAT_EQ(a->anchoredPosition3D().z, 5);

  // Reparenting keeps the world position; the anchored position is now relative to B.
  Vector3 world = a->position();
  // A is at (970, 560) and B at (1260, 740), so keeping A in place makes its offset from B's
  // centre (-290, -180).
  a->SetParent(b, true);
  ExpectNear(a->position(), world);
  ExpectNear(a->anchoredPosition(), {10 - 300, 20 - 200});
}

TEST_F(RectTransformTest, OffsetsEditTheEdgesOfAStretchedRectangle) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Fill", canvas->transform(), {}, {});
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  // Offsets are measured from the matching anchor corner, so a negative maximum pulls the
  // top-right edge inwards. Moving one corner must leave the other alone: the result is 1880 x
  // 1020, and both offsets read back as they were set.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  auto c = rt->GetWorldCorners();
  ExpectNear(c[0], {10, 20});
  ExpectNear(c[2], {1920 - 30, 1080 - 40});
  ExpectNear(rt->offsetMin(), {10, 20});
  ExpectNear(rt->offsetMax(), {-30, -40});

  // Axis 0 is the width. The anchors still span 1920, so a width of 500 means a sizeDelta.x of 500
  // - 1920 = -1420.
  rt->SetSizeWithCurrentAnchors(0, 500);
  EXPECT_NEAR(rt->rect().width, 500, 1e-3f);
}

TEST_F(RectTransformTest, ContainsUsesHalfOpenEdgesAndFollowsRotationAndScale) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Box", canvas->transform(), {0, 0}, {200, 100});  // [860,1060) x [490,590)
  // The left and bottom edges belong to the rectangle, the right and top ones do not, so two boxes
  // that touch never both claim a point on the shared edge.
  EXPECT_TRUE(rt->ContainsWorldPoint({860, 490}));
  EXPECT_FALSE(rt->ContainsWorldPoint({1060, 500}));
  EXPECT_FALSE(rt->ContainsWorldPoint({900, 590}));
  EXPECT_TRUE(rt->ContainsWorldPoint({1059.9f, 589.9f}));

  // The box now covers x 910 to 1010 and y 440 to 640. Each point below would give the opposite
  // answer without the rotation.
  rt->SetLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 high around the centre
  EXPECT_TRUE(rt->ContainsWorldPoint({960, 630}));
  EXPECT_FALSE(rt->ContainsWorldPoint({1040, 540}));

  // A zero scale cannot be inverted to bring a world point into local space, so even the box's own
  // centre must count as outside.
  rt->SetLocalScale({0, 0, 0});  // a hidden label covers nothing
  EXPECT_FALSE(rt->ContainsWorldPoint({960, 540}));
}

TEST_F(RectTransformTest, ReplacingAPlainTransformKeepsTheHierarchyAndPlace) {
  Canvas* canvas = MakeCanvas();
  GameObject* go = GameObject::Create("Late", canvas->transform());
  go->transform()->SetLocalPosition({50, 60, 0});
  // Adding the component replaces the object's transform, so a pointer fetched from transform()
  // before this is no longer its transform. The parent and the local position (50, 60) pass to the
  // new one.
  auto* rt = go->AddComponent<RectTransform>();
  EXPECT_EQ(go->transform(), rt);
  EXPECT_EQ(rt->parent(), canvas->transform());
  ExpectNear(rt->anchoredPosition(), {50, 60});
}

}  // namespace
}  // namespace engine::test
