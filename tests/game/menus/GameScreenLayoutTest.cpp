// The game screen laid over every level content holds, in both languages and at window shapes
// from 16:9 to square: no control hides the ball, a star or the finish; the bar's tooltips show
// their explicit lines only, stay in the window, clear of the rocks, of each other and of the
// controls, each with a leader line that shows; texts on plates keep their inner margins. Checked
// on the rectangles the real scene and levels give, headless.

#include <algorithm>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/app/Device.h"
#include "engine/input/Screen.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/FastForward.h"
#include "game/core/Finish.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/menus/TooltipLayout.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using engine::Rect;
using engine::Vector2;
using game::Globals;
using game::State;
using game::TooltipLayout;

struct LayoutCase {
  const char* name;
  const char* lang;
  int width, height;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

/// Something the player must see, named for the failure message.
struct Thing {
  std::string name;
  Rect screen;
};

/// Least room between a text and either side of its plate, canvas units, in every language: a
/// little more than the plates' corner radius, so no text runs into a rounded end.
constexpr float kInnerMargin = 40;
/// Shortest leader line that still reads as a line, canvas units.
constexpr float kShortestLine = 20;

class GameScreenLayoutTest : public MenuWorld, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    Restart(GetParam().width, GetParam().height);
    engine::Device::SetLanguageOverride(GetParam().lang);
    Boot();
  }

  /// A circle of the world as the square it covers on screen.
  static Rect ScreenSquare(Vector2 centre, float radius) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 low = camera->WorldToScreenPoint({centre.x - radius, centre.y - radius, 0});
    const engine::Vector3 high = camera->WorldToScreenPoint({centre.x + radius, centre.y + radius, 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  /// The ball where it waits, the stars and the finish (with its ring).
  static std::vector<Thing> LevelObjects(const game::Level& level) {
    std::vector<Thing> out;
    for (const auto& ball : game::Player::collection)
      if (ball) out.push_back({"ball", ScreenSquare(Vector2(ball->transform()->position()), ball->radius + 0.1f)});
    for (game::Star* star : level.gameObject()->GetComponentsInChildren<game::Star>(false)) {
      const auto* c = star->gameObject()->GetComponent<engine::CircleCollider2D>();
      out.push_back({"star " + star->gameObject()->name, ScreenSquare(Vector2(star->transform()->position()), c ? c->radius() : 0.3f)});
    }
    for (game::Finish* finish : level.gameObject()->GetComponentsInChildren<game::Finish>(false))
      out.push_back({"finish", ScreenSquare(Vector2(finish->transform()->position()), 0.56f)});
    return out;
  }

  /// The game screen's controls as they can show while the level waits for Start: Start, Menu,
  /// Clear trail (after a run), fast-forward (during one), the level's name, the bar's buttons.
  static std::vector<Thing> Controls() {
    game::Menu& m = menu();
    std::vector<Thing> out{{"Start", ScreenRect(m.mBtn_StartGame->transform())},
                           {"Menu", ScreenRect(m.mBtn_BackToMenu->transform())},
                           {"Clear trail", ScreenRect(m.mBtn_ClearTrail->transform())},
                           {"Fast-forward", ScreenRect(game::FastForward::main->mBtn_FastForward->transform())},
                           {"level name", TooltipLayout::ShownRect(*m.txt_LevelName)}};
    for (size_t i = 0; i < m.effectorButtons.size(); ++i)
      out.push_back({"bar button " + std::to_string(i), ScreenRect(m.effectorButtons[i]->transform())});
    return out;
  }

  static std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
  }

};

TEST_P(GameScreenLayoutTest, NothingHidesTheLevelAndTooltipsStayClear) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (const int id : LevelIds()) {
    SCOPED_TRACE("level " + std::to_string(id));
    ASSERT_NO_FATAL_FAILURE(LoadOver(id));
    const game::Level& level = *game::Level::current;
    const std::vector<Thing> objects = LevelObjects(level);
    const std::vector<Thing> controls = Controls();
    for (const Thing& control : controls)
      for (const Thing& object : objects)
        EXPECT_FALSE(control.screen.Overlaps(object.screen))
            << control.name << " " << Describe(control.screen) << " covers the " << object.name << " "
            << Describe(object.screen);

    const auto rocks = TooltipLayout::RockOutlines(level);
    std::vector<Thing> tooltips;
    for (size_t i = 0; i < menu().effectorButtons.size(); ++i) {
      game::ButtonEffector& button = *menu().effectorButtons[i];
      engine::Text& text = *button.txt_Tooltip;
      const std::string name = "tooltip " + std::to_string(i) + " \"" + text.text + "\"";
      // Only the explicit lines: the text never wraps further.
      const Rect box = ScreenRect(text.transform());
      EXPECT_TRUE(text.horizontalOverflow == engine::HorizontalWrapMode::Overflow ||
                  text.GetPreferredSize().x <= box.width / text.transform()->lossyScale().x + 0.5f)
          << name << " wraps";
      const Rect shown = TooltipLayout::ShownRect(text);
      EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.xMax() <= w && shown.yMax() <= h)
          << name << " " << Describe(shown) << " leaves the window";
      for (size_t r = 0; r < rocks.size(); ++r)
        EXPECT_FALSE(TooltipLayout::Touches(shown, rocks[r])) << name << " " << Describe(shown) << " lies on rock " << r;
      for (const Thing& other : tooltips)
        EXPECT_FALSE(shown.Overlaps(other.screen)) << name << " overlaps " << other.name;
      for (const Thing& thing : controls)
        EXPECT_FALSE(shown.Overlaps(thing.screen)) << name << " overlaps " << thing.name;
      for (const Thing& object : objects)
        EXPECT_FALSE(shown.Overlaps(object.screen)) << name << " covers the " << object.name;
      EXPECT_GE(button.rt_LineTarget->rect().width, kShortestLine) << name << ": its leader line is a dot";
      tooltips.push_back({name, shown});
    }
  }
}

TEST_P(GameScreenLayoutTest, TextsOnPlatesKeepTheirInnerMargins) {
  ASSERT_NO_FATAL_FAILURE(LoadOver(1));
  // Every text of the game screen that sits on a plate of its own (a button's face, a hint's
  // bubble), shown as after a run and with every hint up.
  menu().mBtn_ClearTrail->gameObject()->SetActive(true);
  for (const auto& hint : menu().instructions) hint->transform()->parent()->gameObject()->SetActive(true);
  for (const auto& hint : menu().instructions) hint->SetActive(true);
  Step();
  int checked = 0;
  for (engine::Text* text : menu().scr_Game->GetComponentsInChildren<engine::Text>(false)) {
    const engine::GameObject* plate = text->transform()->parent()->gameObject();
    const engine::GameObject* face = plate->FindChild("Face");
    if (!face) continue;
    ++checked;
    const Rect shown = TooltipLayout::ShownRect(*text), outer = ScreenRect(face->transform());
    const float units = text->transform()->lossyScale().x;
    const float left = (shown.x - outer.x) / units, right = (outer.xMax() - shown.xMax()) / units;
    EXPECT_GE(std::min(left, right), kInnerMargin)
        << plate->GetPath() << ": \"" << text->text << "\" leaves " << left << " and " << right << " units";
  }
  EXPECT_GE(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenLayoutTest,
                         ::testing::Values(LayoutCase{"English16x9", "en", 1280, 720},
                                           LayoutCase{"Russian16x9", "ru", 1280, 720},
                                           LayoutCase{"English4x3", "en", 960, 720},
                                           LayoutCase{"RussianSquare", "ru", 600, 600},
                                           LayoutCase{"RussianWide", "ru", 2560, 1080}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace menutest
