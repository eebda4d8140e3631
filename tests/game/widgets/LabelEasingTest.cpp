// Animated labels through the real frame loop: eased show and hide on real time (the game clock
// stands still in these frames), delays, reversal, the requests a locked label ignores, the back
// key closing only the topmost label, the modal background swallowing clicks, and animations cut
// short by deactivation or asked for under an inactive parent.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "game/widgets/MenuButton.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game::test {
namespace {

using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;

// Builds popups under a shared canvas, sends them show and hide requests, steps the engine a
// counted number of frames and compares what the label did with hand-worked values. A request
// changes isHided, inProcess and the static collectionShowed at once, while position, scale and
// alpha follow over the next frames, so checks sit both right after a call and after Frames. The
// frame counts are worked out at 60 frames a second: 15 frames are 0.25 s, half of the 0.5 s
// animation MakeLabel sets. Later tests add scripted keys and taps, whose frame numbers must agree
// with the running total of Frames calls.
class LabelEasingTest : public WidgetTest {
 protected:
  /// A 400 x 300 popup that slides up from (0, -600) at half size and fades in, over 0.5 s.
  UI_LabelEasing* MakeLabel(const char* name, engine::Transform* parent) {
    engine::RectTransform* rt = Box(name, parent, {}, {400, 300});
    auto* label = rt->gameObject()->AddComponent<UI_LabelEasing>();
    label->showedPosition = {0, 0};
    label->hidedPosition = {0, -600};
    label->showedScale = {1, 1};
    label->hidedScale = {0.5f, 0.5f};
    label->showedAlpha = 1;
    label->hidedAlpha = 0;
    // Changing either duration moves the expected midpoints in the tests below, which count on 30
    // frames for a full animation.
    label->showDuration = 0.5f;
    label->hideDuration = 0.5f;
    return label;
  }

  // Flattens the shared list into plain pointers so that it can be compared with a literal vector.
  // Order is kept and matters: the label shown last comes last, and that is the one the back key
  // closes.
  static std::vector<UI_LabelEasing*> Showed() {
    std::vector<UI_LabelEasing*> out;
    for (const auto& ref : UI_LabelEasing::collectionShowed) out.push_back(ref.get());
    return out;
  }

  // Position may be off by half a unit and scale and alpha by a thousandth, which absorbs rounding
  // in the frame times. Depth is compared exactly: the label's scales have two components, so the
  // z it writes is 0 and not the usual 1. The label must have a CanvasGroup by the time this is
  // called, as the pointer is used unchecked.
  static void ExpectValues(const UI_LabelEasing& label, Vector2 position, Vector3 scale, float alpha) {
    const Vector2 p = label.rectTransform->anchoredPosition();
    EXPECT_NEAR(p.x, position.x, 0.5f);
    EXPECT_NEAR(p.y, position.y, 0.5f);
    const Vector3 s = label.transform()->localScale();
    EXPECT_NEAR(s.x, scale.x, 1e-3f);
    EXPECT_NEAR(s.y, scale.y, 1e-3f);
    EXPECT_EQ(s.z, scale.z);
    EXPECT_NEAR(label.GetComponent<engine::CanvasGroup>()->alpha, alpha, 1e-3f);
  }
};

TEST_F(LabelEasingTest, ShowOnAFreshLabelStartsHiddenAndAnimatesInOnRealTime) {
  engine::RectTransform* panel = Box("Panel", canvasRect, {}, {800, 600});
  // A second child of the canvas, after the panel. Without it a label lifted to the canvas would
  // be last whatever index it was given beyond the panel's.
  Box("DrawnAfterPanel", canvasRect, {500, 0}, {10, 10});
  UI_LabelEasing* label = MakeLabel("Popup", panel);

  // No frame has run yet, so Show itself has to do the first-time setup before it starts the
  // animation.
  label->Show();
  // Set up hidden first, so the animation starts from the hidden values.
  EXPECT_FALSE(label->isHided);
  EXPECT_TRUE(label->inProcess);
  ExpectValues(*label, {0, -600}, {0.5f, 0.5f, 0}, 0);
  EXPECT_EQ(label->transform()->parent(), canvasRect) << "lifted to the canvas while shown";
  // The count already includes the lifted label, so the last index is one less than it.
  EXPECT_EQ(label->transform()->GetSiblingIndex(), canvasRect->childCount() - 1);
  EXPECT_EQ(Showed(), std::vector<UI_LabelEasing*>{label});
  EXPECT_FALSE(label->GetComponent<engine::CanvasGroup>()->interactable);

  // 15 frames are 0.25 s of 0.5 s, so each value is halfway: y from -600 to 0 gives -300, scale
  // from 0.5 to 1 gives 0.75, alpha gives 0.5.
  Frames(15, /*gameClockStands=*/true);
  ExpectValues(*label, {0, -300}, {0.75f, 0.75f, 0}, 0.5f);
  // 31 frames in total, about 0.517 s. The one frame beyond 30 keeps the end check clear of
  // rounding at exactly 0.5 s.
  Frames(16, true);
  EXPECT_FALSE(label->inProcess);
  ExpectValues(*label, {0, 0}, {1, 1, 0}, 1);
  EXPECT_TRUE(label->GetComponent<engine::CanvasGroup>()->interactable);
  // Shows that the animation above cannot have been driven by game time, which has not moved.
  EXPECT_EQ(engine::Time::time(), 0.0f);
}

TEST_F(LabelEasingTest, HideWithDelayHoldsThenAnimatesOutAndGoesBackToItsParent) {
  engine::RectTransform* panel = Box("Panel", canvasRect, {}, {800, 600});
  UI_LabelEasing* label = MakeLabel("Popup", panel);
  // ShowForced skips the animation, so the label is at its shown values and on the canvas without
  // a frame being run.
  label->ShowForced();
  ASSERT_EQ(label->transform()->parent(), canvasRect);

  label->Hide(0.5f);
  EXPECT_TRUE(label->isHided);
  // A label leaves the shown list when the hide is asked for, not when the delay or the animation
  // ends.
  EXPECT_TRUE(Showed().empty());
  Frames(29, true);  // still inside the delay
  ExpectValues(*label, {0, 0}, {1, 1, 0}, 1);
  // 45 frames in total are 0.75 s; less the 0.5 s delay that leaves 0.25 s of animation, again the
  // halfway values.
  Frames(16, true);  // 0.25 s into the 0.5 s animation
  ExpectValues(*label, {0, -300}, {0.75f, 0.75f, 0}, 0.5f);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  // 62 frames pass the full second of delay and animation. Only then is the object deactivated and
  // put back under the panel it was lifted from.
  Frames(17, true);
  EXPECT_FALSE(label->inProcess);
  ExpectValues(*label, {0, -600}, {0.5f, 0.5f, 0}, 0);
  EXPECT_FALSE(label->gameObject()->activeSelf()) << "deactivateOnHided";
  EXPECT_EQ(label->transform()->parent(), panel);
}

TEST_F(LabelEasingTest, AToggleDuringTheAnimationReversesFromWhereTheLabelIs) {
  UI_LabelEasing* label = MakeLabel("Popup", canvasRect);
  label->ShowForced();
  label->Hide();
  Frames(15, true);
  ExpectValues(*label, {0, -300}, {0.75f, 0.75f, 0}, 0.5f);
  label->Show();
  Frames(15, true);
  // The reversed animation starts at the current values and takes its whole duration again. After
  // 0.25 s of 0.5 s it has covered half of what was left: y from -300 to -150, scale from 0.75 to
  // 0.875, alpha from 0.5 to 0.75.
  ExpectValues(*label, {0, -150}, {0.875f, 0.875f, 0}, 0.75f);
}

TEST_F(LabelEasingTest, ALockedLabelIgnoresEveryRequest) {
  // Held as a table so that each request runs against both a shown and a hidden label, ten cases
  // in all.
  const std::vector<std::pair<const char*, std::function<void(UI_LabelEasing&)>>> requests = {
      {"Show", [](UI_LabelEasing& l) { l.Show(); }},
      {"Hide", [](UI_LabelEasing& l) { l.Hide(); }},
      {"ShowHide", [](UI_LabelEasing& l) { l.ShowHide(); }},
      {"ShowForced", [](UI_LabelEasing& l) { l.ShowForced(); }},
      {"HideForced", [](UI_LabelEasing& l) { l.HideForced(); }},
  };
  for (bool shown : {true, false}) {
    for (const auto& [name, request] : requests) {
      SCOPED_TRACE(std::string(name) + (shown ? " on a shown label" : " on a hidden label"));
      UI_LabelEasing* label = MakeLabel(name, canvasRect);
      if (shown) label->ShowForced();
      else label->HideForced();
      // This is the label's own SetActive, which locks it, and not the one of its game object. It
      // comes after the forced call because a locked label would ignore that too.
      label->SetActive(false);
      // Labels from earlier rounds stay on the canvas and the shown ones stay in the list, so the
      // list is compared with its state just before the request and not with a fixed content.
      const std::vector<UI_LabelEasing*> showedBefore = Showed();
      const Vector2 positionBefore = label->rectTransform->anchoredPosition();

      request(*label);
      EXPECT_EQ(label->isHided, !shown);
      EXPECT_FALSE(label->inProcess);
      EXPECT_EQ(Showed(), showedBefore);
      EXPECT_EQ(label->rectTransform->anchoredPosition(), positionBefore);
      EXPECT_EQ(label->gameObject()->activeSelf(), shown);
    }
  }
}

TEST_F(LabelEasingTest, TheBackKeyClosesOnlyTheTopmostLabel) {
  UI_LabelEasing* lower = MakeLabel("Lower", canvasRect);
  UI_LabelEasing* upper = MakeLabel("Upper", canvasRect);
  // Set before the first frame, because that is when a label nobody has asked to show or hide sets
  // itself up.
  lower->startHided = false;
  upper->startHided = false;
  int lowerEscapes = 0, upperEscapes = 0;
  lower->OnEscapeDown.AddListener([&] { ++lowerEscapes; });
  upper->OnEscapeDown.AddListener([&] { ++upperEscapes; });
  engine::Input::SetScript(ScriptedInput().KeyPress(3, KeyCode::Escape).KeyPress(60, KeyCode::Escape));

  Frames(1);  // both set themselves up shown, the later one on top
  // The extra parentheses keep the comma inside the braces from being read as a macro argument
  // separator.
  ASSERT_EQ(Showed(), (std::vector<UI_LabelEasing*>{lower, upper}));
  // Four frames have now run, enough for the press at 3. One press must reach one label: if the
  // lower one also saw it, both would close together.
  Frames(3);
  EXPECT_TRUE(upper->isHided);
  EXPECT_FALSE(lower->isHided);
  EXPECT_EQ(upperEscapes, 1);
  EXPECT_EQ(lowerEscapes, 0);
  EXPECT_EQ(Showed(), std::vector<UI_LabelEasing*>{lower});

  // The 0.5 s hide needs 30 frames, so the upper label is finished and inactive well before the
  // second press. The lower one is then the topmost.
  Frames(40);
  EXPECT_FALSE(upper->gameObject()->activeSelf());
  EXPECT_FALSE(lower->isHided);
  Frames(17);  // the second press
  EXPECT_TRUE(lower->isHided);
  EXPECT_EQ(lowerEscapes, 1);
  EXPECT_EQ(upperEscapes, 1);
  EXPECT_FALSE(UI_LabelEasing::IsAnyLabelShowed(false));
}

TEST_F(LabelEasingTest, ALabelThatRefusesTheBackKeyStaysAndIsNotCountedForIt) {
  UI_LabelEasing* sticky = MakeLabel("Sticky", canvasRect);
  sticky->startHided = false;
  sticky->allowEscapeHide = false;
  engine::Input::SetScript(ScriptedInput().KeyPress(2, KeyCode::Escape));
  Frames(1);
  // With true the query counts only labels the back key may close, with false it counts every
  // shown label. The sticky one therefore appears in the second answer alone.
  EXPECT_FALSE(UI_LabelEasing::IsAnyLabelShowed(true));
  EXPECT_TRUE(UI_LabelEasing::IsAnyLabelShowed(false));
  Frames(5);
  EXPECT_FALSE(sticky->isHided);
  // allowEscapeHide concerns the back key only; a direct request still hides the label.
  sticky->HideForced();
  EXPECT_FALSE(UI_LabelEasing::IsAnyLabelShowed(false));
}

// A modal popup placed from content, over a button: its dimming background takes every press
// beside the popup, ignores presses while it animates, and closes the popup when pressed.
const char* kModalScreen = R"({
  "name": "Screen",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [
    {"name": "Behind", "components": [
      {"type": "RectTransform", "sizeDelta": [1920, 1080]}, {"type": "Image"}, {"type": "MenuButton"}]},
    {"name": "Popup", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image"},
      {"type": "UI_LabelEasing", "blockBackground": true, "showedScale": [1, 1], "hidedScale": [1, 1],
       "showedAlpha": 1, "showDuration": 0.25, "hideDuration": 0.25, "ShowFunction": "OutCubic",
       "tintColor": [0, 0, 0, 0.5],
       "OnBackgroundClick": [{"target": "Marker", "component": "GameObject", "method": "SetActive", "arg": false}]}]},
    {"name": "Marker", "components": [{"type": "RectTransform"}]}
  ]
})";

TEST_F(LabelEasingTest, TheModalBackgroundSwallowsClicksAndClosesThePopup) {
  engine::LogCapture log;
  engine::GameObject* screen =
      engine::ContentLoader::BuildPrefab(nlohmann::json::parse(kModalScreen), "modal.json", canvasRect);
  ASSERT_TRUE(screen);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  auto* popup = screen->FindChild("Popup")->GetComponent<UI_LabelEasing>();
  engine::GameObject* marker = screen->FindChild("Marker");
  int behindClicks = 0;
  screen->FindChild("Behind")->GetComponent<MenuButton>()->OnClick.AddListener([&] { ++behindClicks; });
  // The 600 x 400 popup sits in the middle of a 1920 x 1080 screen and covers x 660 to 1260 and y
  // 340 to 740. This point is outside it but still over the button behind.
  const Vector2 besideThePopup{100, 100};
  engine::Input::SetScript(ScriptedInput().Tap(5, besideThePopup).Tap(30, besideThePopup).Tap(70, besideThePopup));

  Frames(1);
  popup->Show();
  engine::GameObject* hider = canvasRect->Find("LabelHider")->gameObject();
  EXPECT_EQ(hider->transform()->GetSiblingIndex(), popup->transform()->GetSiblingIndex() - 1) << "directly beneath";
  // Eight frames have run, past the tap at 5, while the 0.25 s animation needs 15 frames from
  // Show.
  Frames(7);  // a press while the popup is still coming in
  EXPECT_FALSE(popup->isHided);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(behindClicks, 0);

  Frames(20);
  EXPECT_FALSE(popup->inProcess);
  EXPECT_EQ(hider->GetComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 0.5f}));
  // 32 frames in total, past the tap at 30. The popup came to rest before it, so this time the
  // background answers.
  Frames(4);  // the press on the background
  EXPECT_TRUE(popup->isHided);
  EXPECT_FALSE(marker->activeSelf()) << "OnBackgroundClick ran";
  EXPECT_EQ(behindClicks, 0);

  Frames(30);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  // Once the popup is hidden the background becomes its child again and is switched off, which is
  // why the same pointer can be used for the next showing.
  EXPECT_EQ(hider->transform()->parent(), popup->transform());
  EXPECT_FALSE(hider->activeSelf());
  Frames(12);  // with the popup gone the button gets the press
  EXPECT_EQ(behindClicks, 1);

  // Shown at once, from hidden and again while shown (the background already beside it).
  for (int i = 0; i < 2; ++i) {
    popup->ShowForced();
    EXPECT_TRUE(hider->activeSelf());
    EXPECT_EQ(hider->transform()->parent(), popup->transform()->parent());
    EXPECT_EQ(hider->transform()->GetSiblingIndex(), popup->transform()->GetSiblingIndex() - 1) << i;
  }
}

TEST_F(LabelEasingTest, AnimationsThatCannotRunEndAtTheirTargets) {
  engine::RectTransform* panel = Box("Panel", canvasRect, {}, {800, 600});
  UI_LabelEasing* label = MakeLabel("Popup", panel);
  // Keeps the label under the panel. Lifted to the canvas, it would not be affected when the panel
  // is deactivated below.
  label->alwaysOnTop = false;
  auto* button = label->gameObject()->AddComponent<MenuButton>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });

  label->Show();
  Frames(5);
  ASSERT_TRUE(label->inProcess);
  panel->gameObject()->SetActive(false);
  // No frame runs between the deactivation and this check: the animation has to jump to its end
  // during the SetActive call itself.
  EXPECT_FALSE(label->inProcess);
  ExpectValues(*label, {0, 0}, {1, 1, 0}, 1);
  // Requests while no routine can run end at their targets at once.
  label->Hide();
  EXPECT_FALSE(label->inProcess);
  ExpectValues(*label, {0, -600}, {0.5f, 0.5f, 0}, 0);
  label->Show();
  EXPECT_FALSE(label->inProcess);
  ExpectValues(*label, {0, 0}, {1, 1, 0}, 1);

  panel->gameObject()->SetActive(true);
  // Five frames have already run, so the tap's frame counts from here. The point is the middle of
  // the screen, where the label now rests.
  engine::Input::SetScript(ScriptedInput().Tap(1, {960, 540}));
  Frames(4);
  // The CanvasGroup is not interactable during an animation. If a cut-short animation left it that
  // way, this click would be lost.
  EXPECT_EQ(clicks, 1) << "the label's button answers again";
}

TEST_F(LabelEasingTest, ContentFaultsAreLoggedAndTheLabelStillAnimates) {
  // The label looks its canvas up by name, so renaming the fixture's canvas is enough to make that
  // lookup fail.
  canvasRect->gameObject()->name = "NotTheCanvas";
  engine::LogCapture log;
  UI_LabelEasing* modal = MakeLabel("Modal", canvasRect);
  modal->blockBackground = true;
  // Created directly and not through Box, so it has a plain transform. Only scale and alpha can be
  // animated on it.
  engine::GameObject* plain = engine::GameObject::Create("Plain");
  auto* unplaced = plain->AddComponent<UI_LabelEasing>();
  unplaced->showedScale = {2, 2};
  unplaced->showedAlpha = 1;
  unplaced->showDuration = 0.1f;

  modal->Show();
  unplaced->Show();
  // 40 frames outlast both the 0.5 s and the 0.1 s animation.
  Frames(40);
  EXPECT_TRUE(log.Contains("NotTheCanvas/Modal: UI_LabelEasing: blockBackground needs the \"Canvas\""));
  EXPECT_EQ(log.Count("no UI object named \"Canvas\""), 1) << "said once";
  EXPECT_TRUE(log.Contains("Plain: UI_LabelEasing: needs a RectTransform"));
  EXPECT_FALSE(modal->inProcess);
  EXPECT_EQ(modal->transform()->parent(), canvasRect);
  EXPECT_EQ(plain->transform()->localScale(), (Vector3{2, 2, 0}));
  // Nothing here adds a CanvasGroup, so the label must have added its own.
  EXPECT_EQ(plain->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

}  // namespace
}  // namespace game::test
