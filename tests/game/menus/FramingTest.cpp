// The game's framing at every window shape: the level's designed view (x in [-8.9, 8.9],
// y in [-5, 5]) stays whole in the window, the game screen's controls keep their designed place
// on it, a level waiting for Start is never stopped, a run is not ended at once, and a window
// changed on the finish screen leaves the player there. Played headless on the real main scene
// and levels, with the pointer and the window size as a player changes them.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ball/Player.h"
#include "game/core/Data.h"
#include "game/core/Level.h"
#include "game/core/State.h"
#include "game/effectors/ButtonEffector.h"
#include "game/scenery/LetterboxBars.h"
#include "game/widgets/MenuButton.h"

namespace menutest {
namespace {

using engine::Rect;
using engine::Vector2;
using game::Globals;
using game::State;

struct WindowCase {
  const char* name;
  int width, height;
  friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

constexpr float kDesignedHalfWidth = 8.9f, kDesignedHalfHeight = 5.0f;

class FramingTest : public MenuWorld, public ::testing::WithParamInterface<WindowCase> {
 protected:
  /// The window made this size, as the application tells the screen and the camera.
  static void Resize(int width, int height) {
    engine::Screen::SetSize(width, height);
    engine::Camera::main()->SetTargetSize(width, height);
    Step(2);
  }

  /// Where the layout lives on screen: the designed view where the window is narrower than it,
  /// the whole window otherwise (wide windows spread the controls to their edges).
  static Rect LayoutFrame() {
    const Vector2 low = ScreenOf({-kDesignedHalfWidth, -kDesignedHalfHeight});
    const Vector2 high = ScreenOf({kDesignedHalfWidth, kDesignedHalfHeight});
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (w / h >= 16.0f / 9.0f) return {0, 0, w, h};
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  /// The game screen's controls: Start, Menu, the level's name and the bar's buttons.
  static std::vector<const engine::RectTransform*> Controls() {
    game::Menu& m = menu();
    std::vector<const engine::RectTransform*> out{
        m.mBtn_StartGame->rt.get(), m.mBtn_BackToMenu->rt.get(),
        dynamic_cast<const engine::RectTransform*>(m.txt_LevelName->transform())};
    for (const auto& button : m.effectorButtons) out.push_back(button->rt.get());
    return out;
  }

  /// Each control's rectangle in units of the layout frame (0..1 across it).
  static std::vector<Rect> ControlsInFrame() {
    const Rect f = LayoutFrame();
    std::vector<Rect> out;
    for (const engine::RectTransform* rt : Controls()) {
      const Rect r = ScreenRect(rt);
      out.push_back({(r.x - f.x) / f.width, (r.y - f.y) / f.height, r.width / f.width, r.height / f.height});
    }
    return out;
  }

  static bool Inside(const Rect& r, float w, float h) {
    constexpr float kSlack = 0.5f;  // pixels
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= w + kSlack && r.y + r.height <= h + kSlack;
  }

};

TEST_P(FramingTest, TheDesignedViewAndTheControlsFitAndEveryLevelWaitsAndRuns) {
  const WindowCase& c = GetParam();
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  Boot();
  Load(1);
  const std::vector<Rect> designed = ControlsInFrame();  // at 1280 x 720, the designed shape

  Resize(c.width, c.height);
  for (const Vector2 corner : {Vector2{-kDesignedHalfWidth, -kDesignedHalfHeight}, Vector2{kDesignedHalfWidth, kDesignedHalfHeight}}) {
    const Vector2 s = ScreenOf(corner);
    EXPECT_TRUE(s.x >= -0.5f && s.x <= w + 0.5f && s.y >= -0.5f && s.y <= h + 0.5f)
        << "the designed view's corner (" << corner.x << ", " << corner.y << ") is off the window at " << s.x << ", "
        << s.y;
  }
  // The view is cut nowhere it need not be: it touches two opposite window edges.
  const Vector2 low = ScreenOf({-kDesignedHalfWidth, -kDesignedHalfHeight});
  EXPECT_TRUE(std::abs(low.x) < 1.0f || std::abs(low.y) < 1.0f) << low.x << ", " << low.y;

  const std::vector<Rect> now = ControlsInFrame();
  ASSERT_EQ(now.size(), designed.size());
  const bool narrow = w / h < 16.0f / 9.0f;
  for (size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE("control " + Controls()[i]->gameObject()->name);
    EXPECT_TRUE(Inside(ScreenRect(Controls()[i]), w, h));
    if (!narrow) continue;
    // On the designed view exactly where the 16:9 layout has it.
    EXPECT_NEAR(now[i].x, designed[i].x, 0.005f);
    EXPECT_NEAR(now[i].y, designed[i].y, 0.005f);
    EXPECT_NEAR(now[i].width, designed[i].width, 0.005f);
    EXPECT_NEAR(now[i].height, designed[i].height, 0.005f);
  }

  for (const int id : LevelIds()) {
    SCOPED_TRACE("level " + std::to_string(id));
    ASSERT_NO_FATAL_FAILURE(LoadOver(id));
    Step(Frames(0.6));  // the Start button has eased in and takes presses
    const uint64_t copy = game::Level::current->GetInstanceID();
    Step(30);
    // Waiting for Start, the level is the same copy: never stopped and rebuilt.
    EXPECT_EQ(game::Level::current->GetInstanceID(), copy);
    EXPECT_EQ(Globals::gameState, State::gameLoaded);
    ASSERT_FALSE(game::Player::collection.empty());
    const Vector2 ball = ScreenOf(Vector2(game::Player::collection.front()->transform()->position()));
    EXPECT_TRUE(ball.x > 0 && ball.x < w && ball.y > 0 && ball.y < h) << "the ball waits off the window";
    // Start, clicked where it is at this size, starts a run that goes on.
    Tap(Centre(menu().mBtn_StartGame->gameObject()), 0);
    EXPECT_EQ(Globals::gameState, State::gameStarted);
    Step(Frames(0.5));
    EXPECT_EQ(Globals::gameState, State::gameStarted) << "the run ended at once";
  }
}

// The run ends one unit past the designed view whatever the window shows beyond it under its
// bars, so an attempt goes the same way at every window shape.
TEST_P(FramingTest, ARunEndsOneUnitPastTheDesignedViewAtEveryWindowShape) {
  const WindowCase& c = GetParam();
  Boot();
  Load(1);
  Resize(c.width, c.height);
  const struct {
    Vector2 at;
    bool ends;
  } places[] = {{{0, -kDesignedHalfHeight - 1.1f}, true}, {{kDesignedHalfWidth + 1.1f, 0}, true},
                {{0, kDesignedHalfHeight + 1.1f}, true}, {{kDesignedHalfWidth + 0.8f, -kDesignedHalfHeight - 0.8f}, false}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place.at.x) + ", " + std::to_string(place.at.y));
    ASSERT_NO_FATAL_FAILURE(LoadOver(1));
    Step(Frames(0.6));
    game::GameController::main->StartGame();
    ASSERT_EQ(Globals::gameState, State::gameStarted);
    ASSERT_FALSE(game::Player::collection.empty());
    game::Player::collection.front()->Teleport(place.at);
    Step(1);
    EXPECT_EQ(Globals::gameState != State::gameStarted, place.ends);
  }
}

TEST_P(FramingTest, AWindowChangedOnTheFinishScreenKeepsThePlayerThere) {
  const WindowCase& c = GetParam();
  Boot();
  Load(1);
  game::GameController::main->StartGame();
  Step(Frames(0.3));
  game::GameController::main->Finish();
  ASSERT_EQ(Globals::gameState, State::finish);
  const uint64_t finished = game::Level::current->GetInstanceID();
  Resize(c.width, c.height);
  Step(Frames(1));
  EXPECT_EQ(Globals::gameState, State::finish);
  EXPECT_TRUE(menu().scr_Finish->activeSelf());
  ASSERT_TRUE(game::Level::current);
  EXPECT_EQ(game::Level::current->GetInstanceID(), finished);
}

// Letterbox and pillarbox: the bars cover the window outside the designed view, exactly, so
// nothing that reaches past the view (a rock's foot, the menu's hills) shows in them; they sit
// under every screen and take no press.
TEST_P(FramingTest, BarsCoverTheWindowOutsideTheDesignedView) {
  const WindowCase& c = GetParam();
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  Boot();
  Load(1);
  Resize(c.width, c.height);
  const auto* letterbox = engine::GameObject::Find("Canvas/Letterbox");
  ASSERT_NE(letterbox, nullptr);
  EXPECT_EQ(letterbox->transform()->GetSiblingIndex(), 0) << "drawn under every screen";
  const auto* bars = letterbox->GetComponent<game::LetterboxBars>();
  ASSERT_NE(bars, nullptr);
  const Rect view = bars->DesignedRect();
  EXPECT_NEAR(view.width / view.height, kDesignedHalfWidth / kDesignedHalfHeight, 0.01f);
  float covered = 0;
  for (const auto& bar : bars->bars()) {
    ASSERT_TRUE(bar);
    if (!bar->gameObject()->activeInHierarchy()) continue;
    const Rect r = ScreenRect(bar->transform());
    EXPECT_TRUE(Inside(r, w, h));
    EXPECT_FALSE(bar->raycastTarget);
    // No bar reaches into the designed view.
    EXPECT_TRUE(r.x + r.width <= view.x + 0.5f || r.x >= view.x + view.width - 0.5f || r.y + r.height <= view.y + 0.5f ||
                r.y >= view.y + view.height - 0.5f);
    covered += r.width * r.height;
  }
  const float outside = w * h - view.width * view.height;
  EXPECT_NEAR(covered, outside, (w + h) * 2) << "the bars cover all the window but the view, to a pixel's rim";
  if (c.width * 9 == c.height * 16) {
    EXPECT_EQ(covered, 0.0f) << "a 16:9 window has no bars";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FramingTest,
                         ::testing::Values(WindowCase{"Wide16x9", 1280, 720}, WindowCase{"FourByThree", 960, 720},
                                           WindowCase{"Narrow900x720", 900, 720}, WindowCase{"Square", 600, 600},
                                           WindowCase{"Tall", 720, 1280}, WindowCase{"UltraWide", 2560, 1080}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace menutest
