/*
 * Checks which graphics lie under a screen point, in what order, and which press trigger then
 * runs. The ray cast tests stack overlapping boxes at the middle of a 1920 x 1080 canvas and
 * compare the names of the hits, topmost first. The event tests reuse that canvas and add an event
 * system, which takes the topmost hit and looks for a trigger from there up through the parents.
 * Presses arrive either from a script, one engine step per frame, or straight through
 * ProcessPointer. The script needs the input hook that the fixture installs, since that is what
 * moves input on at each step.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"

namespace engine::test {
namespace {

class RaycastTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
  }
  // With the default position a box is centred on its parent, so boxes nested or side by side
  // under the canvas all cover (960, 540), from 860 to 1060 across and 440 to 640 up.
  Image* Box(const char* name, Transform* parent, Vector2 position = {}, Vector2 size = {200, 200}) {
    return AddGraphic<Image>(name, parent, position, size);
  }
  // Keeps the order of the hits, so comparing the names checks the sorting as well as the
  // selection.
  static std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name);
    return out;
  }
  Canvas* canvas = nullptr;
};

using NameList = std::vector<std::string>;

// Drawing goes Back, then its child, then the later sibling Front, and the hits are that list
// reversed. Elsewhere is centred at 960 + 500 = 1460 and starts at x 1360, so it shares no point
// with the others.
TEST_F(RaycastTest, HitsComeTopmostFirstInReverseDrawingOrder) {
  Image* back = Box("Back", canvas->transform());
  Box("Child", back->transform());
  Box("Front", canvas->transform());
  Box("Elsewhere", canvas->transform(), {500, 0});
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"Front", "Child", "Back"}));
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({1460, 540})), (NameList{"Elsewhere"}));
  EXPECT_TRUE(GraphicRaycaster::RaycastAll({10, 10}).empty());
}

TEST_F(RaycastTest, OnlyTargetsUnderBlockingGroupsAreHit) {
  Image* plain = Box("Plain", canvas->transform());
  Image* notTarget = Box("NotTarget", canvas->transform());
  notTarget->raycastTarget = false;
  Image* panel = Box("Panel", canvas->transform());
  Image* inPanel = Box("InPanel", panel->transform());
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  Image* inactive = Box("Inactive", canvas->transform());
  // This box is drawn last, so it would head the lists below if inactive objects were hit.
  inactive->gameObject()->SetActive(false);

  group->interactable = false;  // does not matter to the ray cast
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"InPanel", "Panel", "Plain"}));
  // The group's flag covers its own object and the child, so Panel and InPanel both drop out and
  // the point reaches Plain behind them.
  group->blocksRaycasts = false;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"Plain"}));
  // A group further down cannot switch blocking back on, unless it ignores its parents.
  auto* innerGroup = inPanel->gameObject()->AddComponent<CanvasGroup>();
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"Plain"}));
  // Now the inner group alone decides for InPanel, and it still blocks by default. Panel stays
  // out, because its own group is unchanged.
  innerGroup->ignoreParentGroups = true;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"InPanel", "Plain"}));
  (void)plain;
}

TEST_F(RaycastTest, HigherSortingOrderCanvasIsHitFirst) {
  Box("Low", canvas->transform());
  Canvas* over = MakeCanvas("Over");
  over->sortingOrder = 1;
  over->gameObject()->AddComponent<GraphicRaycaster>();
  Box("High", over->transform());
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"High", "Low"}));
  // The order is read again at the next ray cast. The first canvas keeps its default order, which
  // 1 and -1 put below and above the second.
  over->sortingOrder = -1;
  EXPECT_EQ(Names(GraphicRaycaster::RaycastAll({960, 540})), (NameList{"Low", "High"}));
}

class EventSystemTest : public RaycastTest {
 protected:
  void SetUp() override {
    RaycastTest::SetUp();
    // Lets each engine step begin a new input frame, so the script set by a test moves on with
    // Step.
    Engine::Get().hooks.readInput = [] { Input::BeginFrame(); };
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // The hook belongs to the engine and not to the fixture, so it would otherwise stay in place
  // after the test ends.
  void TearDown() override { Engine::Get().hooks.readInput = nullptr; }
  EventSystem* events = nullptr;
};

TEST_F(EventSystemTest, PressRaisesTheNearestEnabledTriggerOfTheTopmostHit) {
  Image* button = Box("Button", canvas->transform());
  Image* label = Box("Label", button->transform(), {}, {100, 50});
  Image* cover = Box("Cover", canvas->transform(), {300, 0});
  int buttonPresses = 0, coverPresses = 0;
  Vector2 pressedAt;
  auto* trigger = button->gameObject()->AddComponent<PointerDownTrigger>();
  trigger->AddCallback([&](const PointerEventData& e) {
    ++buttonPresses;
    pressedAt = e.position;
  });
  int listened = 0;
  // Listeners of the event and callbacks that receive the pointer data are separate lists; one
  // press must run both, once each.
  trigger->onPointerDown.AddListener([&] { ++listened; });
  cover->gameObject()->AddComponent<PointerDownTrigger>()->AddCallback([&](const PointerEventData&) { ++coverPresses; });

  // The first number of a tap is its frame, counted from 0, with the release on the next frame.
  // The label covers x 910 to 1010, so 960 and 1000 are both on it, and the cover starts at 1160,
  // clear of the button's right edge at 1060.
  ScriptedInput script;
  script.Tap(0, {960, 540})   // on the label: bubbles up to the button
      .Tap(4, {1000, 540})        // on the label again, while the trigger is disabled
      .Tap(8, {1200, 540});       // on the cover only
  Input::SetScript(script);

  Engine::Get().Step(1);
  EXPECT_EQ(buttonPresses, 1);
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(pressedAt, (Vector2{960, 540}));
  // The pressed object is the graphic that was hit, not the parent whose trigger took the press.
  EXPECT_EQ(events->pressedGameObject(), label->gameObject());
  EXPECT_EQ(events->pressedGraphic(), label);
  EXPECT_EQ(events->pointerOverGameObject(), label->gameObject());
  Engine::Get().Step(1);  // release
  EXPECT_EQ(events->pressedGameObject(), nullptr);

  trigger->SetEnabled(false);  // a disabled trigger does not take presses
  // Runs frames 2 to 5, which include the tap at frame 4.
  Engine::Get().Step(4);
  EXPECT_EQ(buttonPresses, 1);
  trigger->SetEnabled(true);

  // Runs frames 6 to 9, which include the tap at frame 8 on the cover.
  Engine::Get().Step(4);
  EXPECT_EQ(coverPresses, 1);
  EXPECT_EQ(buttonPresses, 1);
  EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(EventSystemTest, APressOnAGraphicDrawnAboveTheTriggerDoesNotReachIt) {
  Image* background = Box("Background", canvas->transform(), {}, {1920, 1080});
  int presses = 0;
  background->gameObject()->AddComponent<PointerDownTrigger>()->AddCallback([&](const PointerEventData&) { ++presses; });
  Box("Popup", canvas->transform());  // a sibling drawn later, without a trigger of its own

  // The search for a trigger climbs from Popup to the canvas and never visits its sibling
  // Background, so the press is lost to it. (100, 100) below lies outside Popup, whose lower-left
  // corner is (860, 440), and hits Background directly.
  events->ProcessPointer({960, 540}, true, false);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(events->pressedGameObject()->name, "Popup");
  events->ProcessPointer({100, 100}, true, true);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace engine::test
