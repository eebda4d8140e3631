// The game screen laid over every level content holds, in both languages and at window shapes
// from wide to tall: no control hides the ball, a star or the finish; the bar's tooltips show
// their explicit lines only, stay in the window, clear of the rocks, of each other and of the
// controls, each with a leader line that shows; the solve sign hangs from the game screen and
// swings clear of the controls and of the run's words. On every screen and popup, texts on plates
// keep their inner margins, no text crowds a button and a text that truncates shows all its lines.
// Checked on the rectangles the real scene and levels give, headless.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/app/Device.h"
#include "engine/input/Screen.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/FastForward.h"
#include "game/core/Finish.h"
#include "game/core/Level.h"
#include "game/core/Star.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Effector.h"
#include "game/effectors/RotationHandle.h"
#include "game/menus/FinishTime.h"
#include "game/menus/TooltipLayout.h"
#include "game/menus/UIShape.h"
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
/// Least room between a text and a button of one screen, canvas units: less reads as one
/// crowded block.
constexpr float kLeastGap = 24;
/// A run of 999.9 s: the longest time the finish screen's line is laid out for.
constexpr int kLongRunTicks = 59994;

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

  /// The screens a player meets besides the game screen, and the popups over them.
  static std::vector<engine::Ref<engine::GameObject>> Screens() {
    game::Menu& m = menu();
    std::vector<engine::Ref<engine::GameObject>> out{m.scr_Game, m.scr_Main, m.scr_Levels, m.scr_Settings,
                                                     m.scr_Finish, m.scr_Exit, m.scr_GameComplete};
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    for (const char* popup : {"RatePrompt/Prompt", "RatePrompt/Thanks", "VideoOverlay/Video", "SolveSignHolder/SolveSign"})
      if (engine::GameObject* object = canvas ? canvas->FindChild(popup) : nullptr) out.emplace_back(object);
    return out;
  }

  /// Level 1 loaded, its game screen as after a run with every hint up, and every other screen
  /// and popup shown over it, as each shows in this language. Returns the canvas.
  static engine::GameObject* ShowEveryScreen() {
    LoadOver(1);
    menu().mBtn_ClearTrail->gameObject()->SetActive(true);
    for (const auto& hint : menu().instructions) hint->transform()->parent()->gameObject()->SetActive(true);
    for (const auto& hint : menu().instructions) hint->SetActive(true);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    EXPECT_NE(canvas, nullptr);
    // The prompt's holder switches itself off on launches that do not ask.
    if (engine::GameObject* prompt = canvas ? canvas->FindChild("RatePrompt") : nullptr) prompt->SetActive(true);
    if (engine::GameObject* overlay = canvas ? canvas->FindChild("VideoOverlay") : nullptr) overlay->SetActive(true);
    const auto screens = Screens();
    EXPECT_EQ(screens.size(), 11u) << "a popup is missing";
    for (const auto& screen : screens) screen->SetActive(true);
    // The finish screen's time line at its longest: a slow run and a kept best.
    menu().txt_Finish_Time->text = game::FinishTime::Line(kLongRunTicks, kLongRunTicks - 1);
    Step();
    return canvas;
  }

  /// The solve sign's button turned to `angle` degrees, as the screen box it covers.
  static Rect SignBox(game::Button_Solve& sign, float angle) {
    sign.root()->SetLocalEulerAngles({0, 0, angle});
    const auto corners = sign.rt_button->GetWorldCorners();
    float low[2] = {corners[0].x, corners[0].y}, high[2] = {corners[0].x, corners[0].y};
    for (const auto& c : corners) {
      low[0] = std::min(low[0], c.x), low[1] = std::min(low[1], c.y);
      high[0] = std::max(high[0], c.x), high[1] = std::max(high[1], c.y);
    }
    return {low[0], low[1], high[0] - low[0], high[1] - low[1]};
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

    // Every bar button and its count whole in the window, however many kinds the bar holds.
    for (size_t i = 0; i < menu().effectorButtons.size(); ++i) {
      const game::ButtonEffector& button = *menu().effectorButtons[i];
      for (const Rect& r : {ScreenRect(button.transform()), TooltipLayout::ShownRect(*button.txt_Count)})
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= w && r.yMax() <= h)
            << "bar button " << i << " of " << menu().effectorButtons.size() << " " << Describe(r) << " leaves the window";
    }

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
      EXPECT_GE(static_cast<float>(text.fontSize) * text.transform()->lossyScale().y, TooltipLayout::kMinTextPixels - 0.01f)
          << name << " is too small to read";
      for (size_t r = 0; r < rocks.size(); ++r)
        EXPECT_FALSE(TooltipLayout::Touches(shown, rocks[r])) << name << " " << Describe(shown) << " lies on rock " << r;
      for (const Thing& other : tooltips)
        EXPECT_FALSE(shown.Overlaps(other.screen)) << name << " overlaps " << other.name;
      for (const Thing& thing : controls)
        EXPECT_FALSE(shown.Overlaps(thing.screen)) << name << " overlaps " << thing.name;
      for (const Thing& object : objects)
        EXPECT_FALSE(shown.Overlaps(object.screen)) << name << " covers the " << object.name;
      // In the bar's units: a tooltip scaled up for reading scales its line's units too.
      const float lineUnits = std::fabs(button.rt_LineTarget->lossyScale().x / button.transform()->lossyScale().x);
      EXPECT_GE(button.rt_LineTarget->rect().width * lineUnits, kShortestLine) << name << ": its leader line is a dot";
      tooltips.push_back({name, shown});
    }
  }
}

TEST_P(GameScreenLayoutTest, TextsOnPlatesKeepTheirInnerMargins) {
  engine::GameObject* canvas = nullptr;
  ASSERT_NO_FATAL_FAILURE(canvas = ShowEveryScreen());
  int checked = 0;
  for (engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(false)) {
    const engine::GameObject* plate = text->transform()->parent()->gameObject();
    const engine::GameObject* face = plate->FindChild("Face");
    // A lone glyph on a round button is an icon, centred by design.
    if (!face || engine::Utf8::Decode(text->text).size() < 2) continue;
    ++checked;
    const Rect shown = TooltipLayout::ShownRect(*text), outer = ScreenRect(face->transform());
    const float units = text->transform()->lossyScale().x;
    const float left = (shown.x - outer.x) / units, right = (outer.xMax() - shown.xMax()) / units;
    EXPECT_GE(std::min(left, right), kInnerMargin)
        << plate->GetPath() << ": \"" << text->text << "\" leaves " << left << " and " << right << " units";
  }
  EXPECT_GE(checked, 20);
}

// A text that truncates drops every line that does not fit whole, so a box only just as tall as
// its font loses its only line at the scales where the font's pixel size rounds up.
TEST_P(GameScreenLayoutTest, EveryTextShowsAllItsLinesAtTheWindowsScale) {
  engine::GameObject* canvas = nullptr;
  ASSERT_NO_FATAL_FAILURE(canvas = ShowEveryScreen());
  int checked = 0;
  for (engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(false)) {
    if (text->text.empty() || text->verticalOverflow != engine::VerticalWrapMode::Truncate) continue;
    ++checked;
    // The scale the text is drawn at (TextGraphic::Draw): pixels per unit of its whole matrix.
    const float scale = std::round(std::sqrt(std::fabs(text->transform()->localToWorldMatrix().Determinant())) * 1024.0f) / 1024.0f;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(text->transform());
    ASSERT_NE(rt, nullptr);
    const float needed = text->GetPreferredSize(scale).y * scale, box = rt->rect().height * scale;
    EXPECT_LE(needed, box + 0.5f) << text->gameObject()->GetPath() << ": \"" << text->text << "\" needs " << needed
                                  << " px of a " << box << " px box";
  }
  EXPECT_GE(checked, 20);
}

TEST_P(GameScreenLayoutTest, TextsKeepClearOfButtons) {
  ASSERT_NO_FATAL_FAILURE(ShowEveryScreen());
  for (const auto& screen : Screens()) {
    SCOPED_TRACE(screen->GetPath());
    // Each text as it shows against each button's plate it is not part of. Texts among
    // themselves are typography (line boxes include the leading) and buttons among themselves
    // follow their grids.
    std::vector<std::pair<const engine::GameObject*, Rect>> things;
    for (engine::Text* text : screen->GetComponentsInChildren<engine::Text>(false))
      if (!text->text.empty()) things.emplace_back(text->gameObject(), TooltipLayout::ShownRect(*text));
    const size_t texts = things.size();
    for (game::MenuButton* button : screen->GetComponentsInChildren<game::MenuButton>(false))
      things.emplace_back(button->gameObject(), ScreenRect(button->transform()));
    const float units = screen->transform()->lossyScale().x;
    for (size_t a = 0; a < texts; ++a)
      for (size_t b = texts; b < things.size(); ++b) {
        const auto& [first, one] = things[a];
        const auto& [second, other] = things[b];
        if (first->transform()->IsChildOf(second->transform()) || second->transform()->IsChildOf(first->transform()))
          continue;
        const float gapX = std::max(one.x - other.xMax(), other.x - one.xMax()) / units;
        const float gapY = std::max(one.y - other.yMax(), other.y - one.yMax()) / units;
        EXPECT_GE(std::max(gapX, gapY), kLeastGap)
            << first->GetPath() << " " << Describe(one) << " and " << second->GetPath() << " " << Describe(other);
      }
  }
}

TEST_P(GameScreenLayoutTest, EveryScreenStaysInTheWindow) {
  ASSERT_NO_FATAL_FAILURE(ShowEveryScreen());
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (const auto& screen : Screens()) {
    // Each text as it shows and each plate (a button's face, a panel).
    for (engine::Text* text : screen->GetComponentsInChildren<engine::Text>(false)) {
      if (text->text.empty()) continue;
      const Rect r = TooltipLayout::ShownRect(*text);
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f)
          << text->gameObject()->GetPath() << " \"" << text->text << "\" " << Describe(r) << " leaves the window";
    }
    for (engine::Transform* t : screen->GetComponentsInChildren<engine::Transform>(false)) {
      if (t->gameObject()->name != "Face") continue;
      const Rect r = ScreenRect(t);
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f)
          << t->gameObject()->GetPath() << " " << Describe(r) << " leaves the window";
    }
  }
}

// The run's time sits on the finish panel under the stars, clear of every other text and shape on
// it (the "last level" line included, shown where no level follows), in the language's own digits.
TEST_P(GameScreenLayoutTest, TheFinishScreensTimeLineLiesOnItsPanelClearOfTheRest) {
  ASSERT_NO_FATAL_FAILURE(ShowEveryScreen());
  menu().txt_Finish_LastLevel->gameObject()->SetActive(true);
  Step();
  engine::Text& time = *menu().txt_Finish_Time;
  EXPECT_NE(time.text.find(std::string(GetParam().lang) == "ru" ? "999,9" : "999.9"), std::string::npos) << time.text;
  const Rect line = TooltipLayout::ShownRect(time);
  const Rect panel = ScreenRect(menu().img_Finish_MainBackground->transform());
  EXPECT_TRUE(line.x >= panel.x && line.xMax() <= panel.xMax() && line.y >= panel.y && line.yMax() <= panel.yMax())
      << "\"" << time.text << "\" " << Describe(line) << " leaves the panel " << Describe(panel);
  engine::GameObject& screen = *menu().scr_Finish;
  for (engine::Text* other : screen.GetComponentsInChildren<engine::Text>(false)) {
    if (other == &time || other->text.empty()) continue;
    EXPECT_FALSE(line.Overlaps(TooltipLayout::ShownRect(*other)))
        << "the time " << Describe(line) << " overlaps " << other->gameObject()->GetPath() << " \"" << other->text << "\"";
  }
  for (game::UIShape* shape : screen.GetComponentsInChildren<game::UIShape>(false)) {
    const engine::Transform* panelShape = menu().img_Finish_MainBackground->transform();
    if (shape->transform() == panelShape || shape->transform()->parent() == panelShape) continue;  // behind it
    EXPECT_FALSE(line.Overlaps(ScreenRect(shape->transform())))
        << "the time " << Describe(line) << " overlaps " << shape->gameObject()->GetPath() << " "
        << Describe(ScreenRect(shape->transform()));
  }
}

// The tutorial's "Now press Start", shown once the platform is dragged onto its place on level 1,
// covers neither the placed platform and its turning ring nor a control, a star or the finish.
TEST_P(GameScreenLayoutTest, TheStartHintClearsThePlacedPlatformsRingAndTheControls) {
  ASSERT_NO_FATAL_FAILURE(LoadOver(1));
  ASSERT_TRUE(game::GameController::TutorialActive());
  const Vector2 solved = game::Level::current->solvedEffectorPositions.at(0).position;
  DragFromBar(solved);
  const auto& placed = game::Level::current->list_effectorsAdded;
  ASSERT_EQ(placed.size(), 1u);
  engine::GameObject& hint = *menu().instructions.at(3);
  ASSERT_TRUE(hint.activeInHierarchy()) << "the hint to press Start did not show";
  const game::Effector& platform = *placed[0];
  const float ring = platform.rotationHandle ? platform.rotationHandle->radiusOuter : 1.0f;
  std::vector<Thing> clear = LevelObjects(*game::Level::current);
  clear.push_back({"the platform's ring", ScreenSquare(Vector2(platform.transform()->position()), ring)});
  for (const Thing& control : Controls())
    if (control.name != "Start") clear.push_back(control);  // the arrow points at Start
  for (const char* part : {"Bubble", "Arrow"}) {
    const engine::GameObject* child = hint.FindChild(part);
    ASSERT_NE(child, nullptr) << part;
    const Rect shown = ScreenRect(child->transform());
    for (const Thing& thing : clear)
      EXPECT_FALSE(shown.Overlaps(thing.screen)) << "the hint's " << part << " " << Describe(shown) << " covers "
                                                  << thing.name << " " << Describe(thing.screen);
  }
  const Rect start = ScreenRect(menu().mBtn_StartGame->transform());
  EXPECT_FALSE(ScreenRect(hint.FindChild("Bubble")->transform()).Overlaps(start)) << "the bubble covers Start";
  // Every hint of the tutorial reads at this window's size.
  for (const auto& each : menu().instructions)
    for (const engine::Text* text : each->GetComponentsInChildren<engine::Text>(true))
      EXPECT_GE(static_cast<float>(text->fontSize) * text->transform()->lossyScale().y, TooltipLayout::kMinTextPixels - 0.01f)
          << text->gameObject()->GetPath() << " \"" << text->text << "\" is too small to read";
}

TEST_P(GameScreenLayoutTest, TheSolveSignHangsFromTheGameScreenAndSwingsClearOfTheControls) {
  ASSERT_NO_FATAL_FAILURE(LoadOver(1));
  menu().mBtn_ClearTrail->gameObject()->SetActive(true);
  game::Button_Solve& sign = *game::Button_Solve::main;
  sign.ShowButton();
  Step(Frames(game::Button_Solve::kShowTime + 0.2f));
  // Down, it hangs from the game screen's top edge at the screen's scale, not from the window's
  // top in a bar above or below the level.
  const Rect game = ScreenRect(menu().scr_Game->transform());
  EXPECT_NEAR(sign.root()->position().y, game.yMax(), 1.0f);
  EXPECT_NEAR(sign.root()->lossyScale().x, menu().scr_Game->transform()->lossyScale().x, 1e-4f);
  const std::vector<Thing> controls = Controls();
  for (const float angle : {-game::Button_Solve::kSwingDegrees, game::Button_Solve::kSwingDegrees}) {
    const Rect box = SignBox(sign, angle);
    for (const Thing& control : controls)
      EXPECT_FALSE(box.Overlaps(control.screen))
          << "the sign at " << angle << " degrees " << Describe(box) << " covers " << control.name << " "
          << Describe(control.screen);
  }
}

// The sign may come down during a run, where "Click anywhere to stop" stands at the same top
// centre: the words never show under it.
TEST_P(GameScreenLayoutTest, TheSolveSignLeavesTheRunsWordsReadable) {
  ASSERT_NO_FATAL_FAILURE(LoadOver(1));
  Click("Canvas/Game/Start");
  ASSERT_EQ(game::Globals::gameState, State::gameStarted);
  engine::Text* words = menu().tapAnywhere->GetComponent<engine::Text>();
  ASSERT_TRUE(words && words->isActiveAndEnabled()) << "the run shows no words";
  game::Button_Solve& sign = *game::Button_Solve::main;
  sign.ShowButton();
  for (int frame = 0; frame < Frames(game::Button_Solve::kShowTime + 0.2f); ++frame) {
    Step();
    if (!words->isActiveAndEnabled()) continue;
    const Rect shown = TooltipLayout::ShownRect(*words), box = SignBox(sign, sign.root()->localEulerAngles().z);
    ASSERT_FALSE(box.Overlaps(shown)) << "frame " << frame << ": the sign " << Describe(box) << " covers the words "
                                      << Describe(shown);
  }
  // Up again, the words come back for the rest of the run.
  sign.HideButton();
  Step(Frames(game::Button_Solve::kHideTime + 0.2f));
  ASSERT_EQ(game::Globals::gameState, State::gameStarted);
  EXPECT_TRUE(words->isActiveAndEnabled());
}

// A watched best run names itself in the level's label, beside the run's words.
TEST_P(GameScreenLayoutTest, AWatchedRunsLabelKeepsClearOfTheRunsWords) {
  ASSERT_NO_FATAL_FAILURE(LoadOver(1));
  game::GameController& gc = *game::GameController::main;
  gc.LoadSolve_Old();
  Step(2);
  Click("Canvas/Game/Start");
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::finish; }, Frames(20)), 0) << "the solution did not finish";
  menu().ToMainMenu();
  ASSERT_GE(StepUntil([] { return Globals::gameState == State::menu; }, Frames(3)), 0);
  gc.WatchBestRun(1);
  ASSERT_GE(StepUntil([&] { return gc.watching() && Globals::gameState == State::gameStarted; }, Frames(10)), 0);
  engine::Text* words = menu().tapAnywhere->GetComponent<engine::Text>();
  ASSERT_TRUE(words && words->isActiveAndEnabled()) << "the watched run shows no words";
  Step();
  const Rect label = TooltipLayout::ShownRect(*menu().txt_LevelName), shown = TooltipLayout::ShownRect(*words);
  EXPECT_FALSE(label.Overlaps(shown)) << "the label \"" << menu().txt_LevelName->text << "\" " << Describe(label)
                                      << " runs into the words " << Describe(shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenLayoutTest,
                         ::testing::Values(LayoutCase{"English16x9", "en", 1280, 720},
                                           LayoutCase{"Russian16x9", "ru", 1280, 720},
                                           LayoutCase{"English4x3", "en", 960, 720},
                                           LayoutCase{"RussianSquare", "ru", 600, 600},
                                           LayoutCase{"EnglishSquare", "en", 700, 700},
                                           LayoutCase{"RussianWide", "ru", 2560, 1080},
                                           LayoutCase{"EnglishTall", "en", 720, 1280}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace menutest
