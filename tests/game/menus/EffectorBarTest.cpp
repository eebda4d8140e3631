// The in-game effector bar, built by a real level load: where the buttons and tooltips stand,
// the curve of the bar's top edge in screen pixels at more than one window size, counts and
// tooltips in the player's language, the tooltip setting, and bad bar entries.

#include <algorithm>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/app/Device.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Effector.h"
#include "game/menus/TooltipLayout.h"
#include "game/widgets/LangStrings.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using game::Effector;
using game::EffectorElement;
using game::Globals;
using game::State;

class EffectorBarTest : public MenuWorld {
 protected:
  /// Loads level 1 with this bar in place of its own.
  void LoadWithBar(const std::vector<EffectorElement>& bar) {
    game::Data::LevelTemplate(1)->effectors = bar;
    game::GameController::main->LoadLevelID(1);
    ASSERT_GE(StepUntil([] { return Globals::gameState == State::gameLoaded; }, Frames(2)), 0);
    Settle();
  }
  static EffectorElement Entry(Effector::Type type, int count = 1) { return {"", type, count}; }
  static engine::Transform& Container() { return *menu().effectorButtons_Container; }
  /// A curve key brought back into the container's own units.
  static engine::Vector2 KeyInContainer(int k) {
    const engine::Keyframe& key = menu().effectorButtons_Curve[k];
    const engine::Vector3 p = Container().InverseTransformPoint({key.time, key.value, 0});
    return {p.x, p.y};
  }
};

TEST_F(EffectorBarTest, ButtonsTooltipsAndTheCurveFollowTheBarsLayout) {
  struct Case {
    int n;
    std::vector<float> y, tooltipY;
  };
  const std::vector<Case> cases = {
      {0, {}, {}},
      {1, {0}, {110}},
      // -120 (i / n)^2, but a button that would reach below the screen's bottom edge is
      // lifted onto it, its count 6 units clear: the container stands 110 above the edge, a
      // button is 120 high and its count reaches 10 below it, so the last of three stands at -34.
      {3, {0, -13.333f, -34.0f}, {110, 69.877f, 60.617f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entries: " + std::to_string(c.n));
    Restart();
    Boot();
    std::vector<EffectorElement> bar;
    for (int i = 0; i < c.n; ++i) bar.push_back(Entry(Effector::Type::Impulse, i + 1));
    LoadWithBar(bar);
    ASSERT_EQ(static_cast<int>(menu().effectorButtons.size()), c.n);
    ASSERT_EQ(Container().childCount(), c.n);
    float w = 0, h = 0;
    for (int i = 0; i < c.n; ++i) {
      const game::ButtonEffector& b = *menu().effectorButtons[static_cast<size_t>(i)];
      w = b.rt->rect().width;
      h = b.rt->rect().height;
      EXPECT_NEAR(b.transform()->localPosition().x, (w + 60) * i, 1e-3f) << i;
      EXPECT_NEAR(b.transform()->localPosition().y, c.y[static_cast<size_t>(i)], 1e-3f) << i;
      // The designed height, or higher where the leader line would not show or the tooltip
      // would lie on the one before (TooltipLayout; the game screen's layout test checks where).
      const float lowest = std::max(c.tooltipY[static_cast<size_t>(i)], h / 2 + game::TooltipLayout::kMinLine + 6);
      if (i == 0) EXPECT_NEAR(b.txt_Tooltip->transform()->localPosition().y, lowest, 1e-3f);
      else EXPECT_GE(b.txt_Tooltip->transform()->localPosition().y, lowest - 1e-3f) << i;
      EXPECT_EQ(b.type, Effector::Type::Impulse);
      EXPECT_EQ(b.count, i + 1);
      EXPECT_EQ(b.txt_Count->text, std::to_string(i + 1));
    }
    // One key per button at its top edge plus its height, and the closing key at value -1.
    ASSERT_EQ(menu().effectorButtons_Curve.length(), c.n + 1);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(KeyInContainer(i).x, (w + 60) * i, 1e-2f) << i;
      EXPECT_NEAR(KeyInContainer(i).y, c.y[static_cast<size_t>(i)] + h, 1e-2f) << i;
    }
    const engine::Keyframe& closing = menu().effectorButtons_Curve[c.n];
    EXPECT_NEAR(KeyInContainer(c.n).x, (w + 60) * (c.n + 1), 1e-2f);
    EXPECT_EQ(closing.value, -1.0f);
    // Smooth tangents: flat at the first key, the neighbours' slope between, the last segment's
    // slope at the end.
    if (c.n >= 1) {
      const auto& k = menu().effectorButtons_Curve.keys();
      EXPECT_EQ(k.front().outTangent, 0.0f);
      const size_t last = k.size() - 1;
      EXPECT_NEAR(k[last].inTangent, (k[last].value - k[last - 1].value) / (k[last].time - k[last - 1].time), 1e-4f);
      for (size_t j = 1; j < last; ++j)
        EXPECT_NEAR(k[j].outTangent, (k[j + 1].value - k[j - 1].value) / (k[j + 1].time - k[j - 1].time), 1e-4f);
    }
  }
}

TEST_F(EffectorBarTest, TheCurveIsInScreenPixelsAtEveryWindowSize) {
  Boot();
  LoadWithBar({Entry(Effector::Type::Impulse), Entry(Effector::Type::Cannon)});
  for (const int width : {1280, 1920, 960}) {
    SCOPED_TRACE("width " + std::to_string(width));
    engine::Screen::SetSize(width, width * 9 / 16);
    Step(2);
    // Over each button's centre the curve stands one half-height above the button's top edge,
    // in the pixels the pointer is given in.
    for (const auto& button : menu().effectorButtons) {
      const auto corners = button->rt->GetWorldCorners();
      const float centreX = (corners[0].x + corners[2].x) * 0.5f, top = corners[1].y;
      const float halfHeight = (corners[1].y - corners[0].y) * 0.5f;
      EXPECT_NEAR(menu().effectorButtons_Curve.Evaluate(centreX), top + halfHeight, 0.5f);
    }
  }
}

TEST_F(EffectorBarTest, TooltipsSpeakThePlayersLanguageAndAMissingOneIsReported) {
  engine::Device::SetLanguageOverride("ru");
  Boot();
  game::LangStrings::langStr.erase("EffectorTooltip_Cannon");
  engine::LogCapture log;
  LoadWithBar({Entry(Effector::Type::Impulse), Entry(Effector::Type::Cannon)});
  EXPECT_EQ(menu().effectorButtons[0]->txt_Tooltip->text, game::LangStrings::langStr.at("EffectorTooltip_Impulse"));
  EXPECT_NE(menu().effectorButtons[0]->txt_Tooltip->text.find("Толчок"), std::string::npos);
  // The template's text stays.
  EXPECT_EQ(menu().effectorButtons[1]->txt_Tooltip->text, "");
  EXPECT_EQ(log.Count("LangStrings.langStr doesn't contains key: Cannon"), 1);
  EXPECT_EQ(menu().txt_LevelName->text, "Уровень 1");
}

TEST_F(EffectorBarTest, TheTooltipSettingHidesTooltipsAtOnceOtherwiseTheFirstPressDoes) {
  Boot();
  LoadWithBar({Entry(Effector::Type::Impulse)});
  engine::GameObject* tooltip = menu().effectorButtons[0]->txt_Tooltip->gameObject();
  EXPECT_TRUE(tooltip->activeInHierarchy());
  Tap({640, 500});
  EXPECT_FALSE(tooltip->activeInHierarchy());
  // A restart is a new copy of the level: the tooltips show again until the next press.
  game::GameController::main->StopGame();
  Step();
  EXPECT_TRUE(tooltip->activeInHierarchy());

  // With the setting off they are hidden as soon as the bar is built.
  menu().ToMainMenu();
  Step(Frames(1.2));
  Globals::settings_Tooltips = 0;
  LoadWithBar({Entry(Effector::Type::Impulse)});
  EXPECT_FALSE(menu().effectorButtons[0]->txt_Tooltip->gameObject()->activeInHierarchy());
}

TEST_F(EffectorBarTest, BadBarEntriesBuildWithoutHarm) {
  Boot();
  engine::LogCapture log;
  LoadWithBar({Entry(Effector::Type::Impulse, 0), Entry(static_cast<Effector::Type>(42), 2), Entry(Effector::Type::Cannon)});
  ASSERT_EQ(menu().effectorButtons.size(), 3u);
  const game::ButtonEffector& empty = *menu().effectorButtons[0];
  EXPECT_FALSE(empty.mBtn->interactable);
  EXPECT_NEAR(empty.txt_Count->color.a, 0.3f, 1e-5f);
  EXPECT_TRUE(log.Contains("Level_1: effectors[1]: unknown effector kind 42"));
  // Pressing either refused button hands nothing out.
  for (int i = 0; i < 2; ++i) {
    Tap(Centre(menu().effectorButtons[static_cast<size_t>(i)]->gameObject()), 2);
    EXPECT_TRUE(game::Level::current->list_effectorsAdded.empty()) << i;
  }
  EXPECT_EQ(menu().effectorButtons[1]->count, 2);
}

TEST_F(EffectorBarTest, ALevelLoadedOverALoadedOneLeavesNoOldButtonsBehind) {
  Boot();
  LoadWithBar({Entry(Effector::Type::Impulse), Entry(Effector::Type::Platform, 2)});
  const std::vector<engine::Ref<game::ButtonEffector>> first = menu().effectorButtons;
  for (int load = 0; load < 3; ++load) {
    game::GameController::main->LoadLevel(1);
    Step();
  }
  for (const auto& button : first) EXPECT_FALSE(button);
  EXPECT_EQ(Container().childCount(), 2);
  EXPECT_EQ(menu().effectorButtons.size(), 2u);
}

}  // namespace
}  // namespace menutest
