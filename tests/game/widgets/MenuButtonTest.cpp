// Menu buttons under scripted pointer input through the real frame loop: what completes a click
// and what cancels it for each kind, the eased held look, multi-state switches and SetState
// clamping, silence while the button's own label animates, and switching input off.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reflect/ContentLoader.h"
#include "game/widgets/MenuButton.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game::test {
namespace {

using engine::Color;
using engine::ScriptedInput;
using engine::Vector2;

// Drives menu buttons with scripted pointer input and checks the events they raise, the states
// they switch to, and the tint and scale they show. The tests build a button on the canvas of the
// base fixture, install one input script, then run frames in batches and look at the result
// between batches. Script frame numbers run on across those batches, so changing one Frames call
// shifts what later checks see. Listeners on the button add to counters in the fixture, which
// start from zero because the test framework makes a new fixture object for each test.
class MenuButtonTest : public WidgetTest {
 protected:
  /// A 200 x 100 button at the centre of the screen, tinting its own image; with an animated
  /// label on the same object when asked (added first, as content creates them all before waking).
  MenuButton* MakeButton(MenuButton::ButtonType type, bool withLabel = false) {
    engine::RectTransform* rt = Box("Button", canvasRect, {}, {200, 100});
    image = rt->GetComponent<engine::Image>();
    if (withLabel) rt->gameObject()->AddComponent<UI_LabelEasing>();
    auto* button = rt->gameObject()->AddComponent<MenuButton>();
    button->buttonType = type;
    MenuButton::Transition transition;
    transition.targetGraphic.emplace_back(image);
    transition.normalColor = {1, 1, 1, 1};
    transition.pressedColor = {0.6f, 0.6f, 0.6f, 1};
    transition.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    button->transitions.push_back(transition);
    // The listeners capture the fixture itself, so they may fire only while it is alive; the
    // frames run inside a test body keep to that.
    button->OnClick.AddListener([this] { ++clicks; });
    button->OnPointerDown.AddListener([this] { ++downs; });
    button->OnPointerUp.AddListener([this] { ++ups; });
    return button;
  }

  engine::Image* image = nullptr;
  int clicks = 0, downs = 0, ups = 0;
};

// The button spans x 860 to 1060 and the cover, centred 80 to the right of it, x 1010 to 1070. So
// 960 meets the button alone, 1040 lies under both, and 1400 misses both.
constexpr Vector2 kOn{960, 540};
constexpr Vector2 kOnUnderCover{1040, 540};
constexpr Vector2 kOff{1400, 540};

struct PointerCase {
  const char* name;
  MenuButton::ButtonType type;
  Vector2 from, to;
  int clicks, downs, ups;
};
// The test framework finds this by its name and argument types and prints the case's name in a
// failure, not the raw bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the framework's Test class, so the parameter comes in through
// the interface class; TestWithParam would bring in a second Test base.
class MenuButtonPointerTest : public MenuButtonTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(MenuButtonPointerTest, PressAndReleaseDecideTheEvents) {
  const PointerCase& c = GetParam();
  MakeButton(c.type);
  // Drawn over the button's right end: a press there belongs to the cover.
  Box("Cover", canvasRect, {80, 0}, {60, 100});
  engine::Input::SetScript(ScriptedInput().Drag(2, c.from, c.to, 4));
  Frames(10);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_EQ(downs, c.downs);
  EXPECT_EQ(ups, c.ups);
}

using Type = MenuButton::ButtonType;
// A Regular button reports a click and no down or up events, and an UpDown button the reverse.
// Sliding off before the release cancels a click, yet an UpDown button that was pressed still gets
// its up event. The press decides ownership: one that starts outside or on the cover gives
// nothing, even when released over the open part of the button. The case names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuButtonPointerTest,
    ::testing::Values(PointerCase{"RegularTap", Type::Regular, kOn, kOn, 1, 0, 0},
                      PointerCase{"RegularPressThenSlideOff", Type::Regular, kOn, kOff, 0, 0, 0},
                      PointerCase{"RegularPressOffThenSlideOn", Type::Regular, kOff, kOn, 0, 0, 0},
                      PointerCase{"RegularPressUnderACover", Type::Regular, kOnUnderCover, kOn, 0, 0, 0},
                      PointerCase{"UpDownTap", Type::UpDown, kOn, kOn, 0, 1, 1},
                      PointerCase{"UpDownPressThenSlideOff", Type::UpDown, kOn, kOff, 0, 1, 1},
                      PointerCase{"UpDownPressOffThenSlideOn", Type::UpDown, kOff, kOn, 0, 0, 0},
                      PointerCase{"UpDownPressUnderACover", Type::UpDown, kOnUnderCover, kOnUnderCover, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(MenuButtonTest, AHeldButtonEasesTowardsItsPressedLookAndBack) {
  MenuButton* button = MakeButton(Type::Regular);
  button->scaleFactor = 0.8f;
  engine::Input::SetScript(ScriptedInput().PointerDown(1, kOn).PointerUp(40, kOn));
  Frames(3);  // the press shows from the frame after it
  // One frame at 60 fps with the default 0.3 s fade covers a quarter of the way.
  EXPECT_NEAR(button->transform()->localScale().x, 0.95f, 1e-5f);
  // The tint runs from 1 to 0.6, so a quarter of the way is 1 - 0.4 * 0.25 = 0.9; the scale, from
  // 1 to 0.8, gives 0.95 in the same way.
  EXPECT_NEAR(image->tint().r, 0.9f, 1e-5f);
  // This brings the count to 33 frames, still short of the release on frame 40, so the button is
  // seen at rest in its pressed look.
  Frames(30);
  EXPECT_NEAR(button->transform()->localScale().x, 0.8f, 1e-3f);
  EXPECT_NEAR(image->tint().r, 0.6f, 1e-3f);
  EXPECT_EQ(clicks, 0) << "no click before the release";
  Frames(40);
  EXPECT_EQ(clicks, 1);
  // Released, with the mouse still resting over it: the hover look.
  EXPECT_NEAR(button->transform()->localScale().x, button->hoverScale, 1e-3f);
  EXPECT_NEAR(image->tint().r, 1.0f, 1e-3f);
  EXPECT_EQ(image->color, Color::white()) << "only the tint fades";
}

// A settings switch as content places it: one object and one event per state.
const char* kSwitch = R"({
  "name": "Switch",
  "components": [
    {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
    {"type": "MenuButton", "buttonType": "RegularMulti", "scaleFactor": 0.9,
     "multiStateObjects": ["Off", "On"], "OnClickMultiState": [[], []],
     "transitions": [{"targetGraphic": ["."], "pressedColor": [0.78, 0.78, 0.78, 1]}]}
  ],
  "children": [{"name": "Off"}, {"name": "On"}]
})";

TEST_F(MenuButtonTest, ATwoStateSwitchCyclesItsStatesAndSetStateClamps) {
  engine::LogCapture log;
  engine::GameObject* root =
      engine::ContentLoader::BuildPrefab(nlohmann::json::parse(kSwitch), "switch.json", canvasRect);
  auto* button = root->GetComponent<MenuButton>();
  engine::GameObject* off = root->FindChild("Off");
  engine::GameObject* on = root->FindChild("On");
  // The text after the assertion is evaluated only when it fails, so front() is not reached on an
  // empty list.
  ASSERT_TRUE(log.lines().empty()) << log.lines().front().text;
  ASSERT_EQ(button->OnClickMultiState.size(), 2u);
  ASSERT_EQ(button->transitions.size(), 1u);
  // The "." in the content stands for the object that holds the button, so the target is the Image
  // beside it.
  EXPECT_EQ(button->transitions[0].targetGraphic[0].get(), root->GetComponent<engine::Image>());
  std::vector<int> raised;
  button->OnClickMultiState[0].AddListener([&] { raised.push_back(0); });
  button->OnClickMultiState[1].AddListener([&] { raised.push_back(1); });
  // Puts the switch in a known state before the first tap, with the listeners already attached;
  // the later count of two raised events shows that this call added none.
  button->SetState(0);
  // The taps are four frames apart to match the batches of four below, so each batch takes in
  // exactly one click.
  engine::Input::SetScript(ScriptedInput().Tap(2, kOn).Tap(6, kOn).Tap(10, kOn));

  Frames(4);
  EXPECT_EQ(button->GetState(), 1);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(raised, std::vector<int>{0}) << "the event of the state being left";
  Frames(4);
  EXPECT_EQ(button->GetState(), 0);
  EXPECT_EQ(raised, (std::vector<int>{0, 1}));

  // State 2 is one past the last object, so neither object is active. The click after it leads to
  // 1, not 0: the next number, 3, wraps round the two states to 1.
  button->SetState(5);
  EXPECT_EQ(button->GetState(), 2) << "clamped to the number of states";
  EXPECT_FALSE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(raised.size(), 2u) << "SetState raises nothing";
  Frames(4);
  EXPECT_EQ(button->GetState(), 1) << "the next click wraps";
  EXPECT_TRUE(on->activeSelf());
  EXPECT_EQ(raised.back(), 1);

  button->SetState(-3);
  EXPECT_EQ(button->GetState(), 0);
  EXPECT_TRUE(off->activeSelf());
}

TEST_F(MenuButtonTest, WhileItsLabelAnimatesTheButtonIgnoresPressesAndStandsStill) {
  MenuButton* button = MakeButton(Type::Regular, /*withLabel=*/true);
  auto* label = button->GetComponent<UI_LabelEasing>();
  label->showedScale = {1, 1};
  label->hidedScale = {1, 1};
  label->showedAlpha = 1;
  label->showDuration = 0.5f;
  button->SetInteractable(false);  // would fade the tint, were the button not waiting
  label->Show();
  // Half a second of animation is 30 frames, so the tap on frame 3 falls inside it and the one on
  // frame 40 after it.
  engine::Input::SetScript(ScriptedInput().Tap(3, kOn).Tap(40, kOn));
  Frames(10);
  EXPECT_TRUE(label->inProcess);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image->tint(), Color::white());

  // Input has to be back on before frame 40, or the second tap would give no click even with the
  // label finished.
  button->SetInteractable(true);
  Frames(35);
  EXPECT_FALSE(label->inProcess);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuButtonTest, SwitchingInputOffFadesToTheDisabledColourAndStopsInputAtOnce) {
  MenuButton* button = MakeButton(Type::Regular);
  engine::Input::SetScript(ScriptedInput().Tap(2, kOn).Tap(40, kOn));
  // The first frame runs with input on; it is switched off just before the frame of the first tap.
  // The missing click then shows that input stops while the fade has covered only a quarter of its
  // way.
  Frames(1);
  button->SetInteractable(false);
  Frames(1);
  EXPECT_NEAR(image->tint().r, 1.0f - 0.8f * 0.25f, 1e-5f);
  Frames(30);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(image->tint().r, 0.2f, 1e-3f);
  EXPECT_NEAR(image->tint().a, 0.5f, 1e-3f);

  button->SetInteractableImmediate(false);
  EXPECT_EQ(image->color, (Color{0.2f, 0.2f, 0.2f, 0.5f})) << "the graphic's own colour jumps";
  button->SetInteractableImmediate(true);
  // The jump works on the Image's own colour and must be undone there too, in time for the tap on
  // frame 40; 32 frames have run so far.
  EXPECT_EQ(image->color, Color::white());
  Frames(10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuButtonTest, WithoutTheCanvasRaycasterTheHitTestLooksAtEveryCanvas) {
  // The canvas keeps its ray caster and loses just the name the button looks for. The renaming
  // comes before the button exists, so its lookup cannot succeed earlier.
  canvasRect->gameObject()->name = "NotTheCanvas";
  engine::LogCapture log;
  MakeButton(Type::Regular);
  Box("Cover", canvasRect, {80, 0}, {60, 100});
  engine::Input::SetScript(ScriptedInput().Tap(2, kOn).Tap(6, kOnUnderCover));
  Frames(10);
  // One line in all, although ten frames and two taps pass.
  EXPECT_EQ(log.Count("no GraphicRaycaster on an object named \"Canvas\""), 1);
  EXPECT_EQ(clicks, 1) << "the cover still takes its own press";
}

}  // namespace
}  // namespace game::test
