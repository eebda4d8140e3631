// The touch module driven through the engine's frame loop by scripted fingers and mouse, and by
// real SDL events: the records' phases, millimetre deltas at the screen's dpi, swipes (the 7 mm
// flick, the Up/Right/Down/Left order), the mouse's single record, and the lock.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "game/input/ATouch.h"
#include "game/input/TouchController.h"
#include "game/input/TouchInput.h"
#include "tests/game/support/HeadlessGame.h"

namespace touchtest {
namespace {

using engine::Vector2;
using game::TouchController::ATouch;
using game::TouchController::SwipeDirection;
using game::TouchController::TouchControllerPhase;
using game::TouchController::TouchInput;
using Phase = TouchControllerPhase;

/// Pixels of `mm` millimetres at 96 dpi (the screen the tests use).
constexpr float kPixelsPerMm = 96.0f / 25.4f;
Vector2 Mm(float x, float y) { return Vector2(x, y) * kPixelsPerMm; }

class TouchTest : public gamesupport::HeadlessGame {
 protected:
  TouchTest() : HeadlessGame("touch", WOBBLE_CONTENT_DIR) {}

  /// A main scene holding only the driver; `touchScreen` says whether the device has one.
  void Boot(bool touchScreen) {
    engine::Input::SetTouchSupported(touchScreen);
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    scenes.SetActiveScene(scenes.CreateScene("Main"));
    engine::GameObject::Create("Touch")->AddComponent<game::TouchController::TouchController>();
    Step();
  }
  static void Play(const engine::ScriptedInput& script) { engine::Input::SetScript(script); }
  static const ATouch* First() { return TouchInput::touches.empty() ? nullptr : TouchInput::touches.front().get(); }
};

// A finger held still reads Began, BeganSecondFrame twice, then Stationary; moving at a changing
// speed it reads Moved, at a steady speed Stationary (its delta repeats); lifting, Ended, and the
// record is gone at the next update. A cancelled finger reads Canceled.
TEST_F(TouchTest, AFingersRecordGoesThroughItsPhases) {
  ASSERT_NO_FATAL_FAILURE(Boot(true));
  const Vector2 p{400, 300};
  engine::ScriptedInput script;
  script.Touch(0, 4, p)
      .TouchMove(4, 4, p + Vector2(10, 0))   // speed 10 px a frame
      .TouchMove(5, 4, p + Vector2(30, 0))   // 20
      .TouchMove(6, 4, p + Vector2(50, 0))   // 20 again
      .TouchEnd(7, 4, p + Vector2(50, 0))
      .Touch(10, 2, p)
      .TouchCancel(12, 2);
  Play(script);
  const std::vector<Phase> expected = {Phase::Began,  Phase::BeganSecondFrame, Phase::BeganSecondFrame, Phase::Stationary,
                                       Phase::Moved,  Phase::Moved,            Phase::Stationary,       Phase::Ended};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    Step();
    ASSERT_NE(First(), nullptr) << "frame " << frame;
    EXPECT_EQ(First()->phase, expected[frame]) << "frame " << frame;
    EXPECT_EQ(First()->fingerId, 4);
    EXPECT_EQ(First()->type, "Touch");
  }
  EXPECT_EQ(First()->frameCounter, 7);
  EXPECT_NEAR(First()->timer, 7.0f / 60.0f, 1e-4f);
  Step();
  EXPECT_TRUE(TouchInput::touches.empty()) << "removed at the update after the lift";
  EXPECT_EQ(TouchInput::touchCount, 0);
  Step(4);
  ASSERT_NE(First(), nullptr);
  EXPECT_EQ(First()->phase, Phase::Canceled);
  Step();
  EXPECT_TRUE(TouchInput::touches.empty());
}

// Deltas in millimetres follow the screen's dpi, with the desktop's 96 where it reports nonsense.
TEST_F(TouchTest, MillimetresFollowTheScreensDpi) {
  struct Case {
    float reported, used;
  };
  for (const Case c : {Case{96, 96}, Case{300, 300}, Case{0, 96}, Case{5000, 96}}) {
    SCOPED_TRACE(c.reported);
    Restart();
    engine::Screen::SetDpi(c.reported);
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    engine::ScriptedInput script;
    script.Touch(0, 1, {100, 100}).TouchMove(1, 1, {160, 20});
    Play(script);
    Step(2);
    ASSERT_NE(First(), nullptr);
    EXPECT_FLOAT_EQ(First()->dpiCoof, c.used / 120.0f);
    EXPECT_NEAR(First()->deltaPositionDPI.x, 60 / c.used * 25.4f, 1e-3f);
    EXPECT_NEAR(First()->deltaPositionDPI.y, -80 / c.used * 25.4f, 1e-3f);
    EXPECT_EQ(First()->deltaPosition, Vector2(60, -80));
    EXPECT_NEAR(First()->positionFromStart.magnitude(), 100 / c.used * 25.4f, 1e-3f);
  }
}

// A swipe is a flick of more than 7 mm along one axis in the lifting frame; its direction is the
// whole stroke's, and where two tests pass the later of Up, Right, Down, Left wins.
TEST_F(TouchTest, SwipesAreFlicksClassifiedByTheWholeStroke) {
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // mm, one point a frame: down, moves, lift
    bool swipe;
    SwipeDirection direction;
  };
  const Case cases[] = {
      {"flick right", {{0, 0}, {6, 1}, {12, 2}, {22, 2}}, true, SwipeDirection::Right},
      {"slow drift, stopped", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 0}}, false, SwipeDirection::Right},
      {"just under 7 mm", {{0, 0}, {3, 0}, {9.95f, 0}}, false, SwipeDirection::Right},
      {"just over 7 mm", {{0, 0}, {-3, 0}, {-3, 7.05f}}, true, SwipeDirection::Up},
      {"flick up", {{0, 0}, {1, 5}, {1, 15}}, true, SwipeDirection::Up},
      {"flick down", {{0, 0}, {0, -4}, {-1, -14}}, true, SwipeDirection::Down},
      {"flick left", {{0, 0}, {-3, 0}, {-12, 1}}, true, SwipeDirection::Left},
      {"45 degrees up-right: Right wins", {{0, 0}, {2, 2}, {10, 10}}, true, SwipeDirection::Right},
      {"45 degrees down-left: Left wins", {{0, 0}, {-2, -2}, {-10, -10}}, true, SwipeDirection::Left},
      {"the flick, not the stroke, must be long", {{0, 0}, {20, 0}, {25, 0}}, false, SwipeDirection::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    const Vector2 origin{600, 400};
    engine::ScriptedInput script;
    script.Touch(0, 0, origin + Mm(c.path[0].x, c.path[0].y));
    // Held a few frames first, so the phases are past their start.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) script.TouchMove(3 + static_cast<int>(i), 0, origin + Mm(c.path[i].x, c.path[i].y));
    const int lift = 3 + static_cast<int>(c.path.size()) - 1;
    script.TouchEnd(lift, 0, origin + Mm(c.path.back().x, c.path.back().y));
    Play(script);
    Step(lift + 1);
    ASSERT_NE(First(), nullptr);
    ASSERT_EQ(First()->phase, Phase::Ended);
    EXPECT_EQ(First()->swipeMade, c.swipe);
    if (c.swipe) {
      EXPECT_EQ(First()->swipeDirection, c.direction);
    }
  }
}

// Without a touch screen the left mouse button makes one "Mouse" record, and its swipe is the
// one log line; a press right after a release is lost, as the module has always done.
TEST_F(TouchTest, TheMouseMakesOneRecordAndLogsItsSwipe) {
  ASSERT_NO_FATAL_FAILURE(Boot(false));
  engine::LogCapture log;
  engine::ScriptedInput script;
  script.PointerDown(0, {500, 300}).PointerMove(4, {470, 300}).PointerUp(5, {400, 300}).PointerDown(6, {400, 300});
  Play(script);
  Step(5);
  ASSERT_EQ(TouchInput::touches.size(), 1u);
  EXPECT_EQ(First()->type, "Mouse");
  EXPECT_EQ(First()->fingerId, 0);
  EXPECT_EQ(log.Count("Swipe Direction:"), 0);
  Step();
  EXPECT_EQ(First()->phase, Phase::Ended);
  EXPECT_EQ(log.Count("Swipe Direction: Left"), 1);
  Step();
  EXPECT_TRUE(TouchInput::touches.empty()) << "the removal empties the list, the new press with it";
  Step(2);
  EXPECT_EQ(log.Count("Swipe Direction:"), 1);
}

// Locked, the module drops its records and tracks nothing until unlocked.
TEST_F(TouchTest, LockingDropsTheRecordsAndStopsTracking) {
  ASSERT_NO_FATAL_FAILURE(Boot(true));
  engine::ScriptedInput script;
  script.Touch(0, 1, {100, 100}).Touch(3, 2, {200, 200}).Touch(6, 3, {300, 300});
  Play(script);
  Step(2);
  ASSERT_EQ(TouchInput::touches.size(), 1u);
  TouchInput::LockConrol(true);
  EXPECT_TRUE(TouchInput::touches.empty());
  Step(3);
  EXPECT_TRUE(TouchInput::touches.empty());
  TouchInput::LockConrol(false);
  Step(3);
  ASSERT_EQ(TouchInput::touches.size(), 1u);
  EXPECT_EQ(First()->fingerId, 3) << "only fingers that go down after the unlock";
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 9;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event TouchMadeMouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Real SDL finger events reach the records; the mouse events SDL makes from the same touch are
// not a second press for the game's pointer.
TEST_F(TouchTest, SdlFingersFeedTheRecordsAndThePointerOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot(true));
  engine::Input::FeedEvent(FingerEvent(SDL_FINGERDOWN, 777, 0.25f, 0.5f));
  engine::Input::FeedEvent(TouchMadeMouseButton(SDL_MOUSEBUTTONDOWN, 320, 360));
  Step();
  ASSERT_EQ(TouchInput::touches.size(), 1u);
  EXPECT_EQ(First()->fingerId, 0) << "SDL's finger id becomes the engine's small one";
  EXPECT_NEAR(First()->position.x, 0.25f * 1279, 0.01f);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  Step();
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0)) << "one press, not two";
  EXPECT_EQ(engine::Input::raw().pendingCount(), 0);
  engine::Input::FeedEvent(FingerEvent(SDL_FINGERUP, 777, 0.25f, 0.5f));
  engine::Input::FeedEvent(TouchMadeMouseButton(SDL_MOUSEBUTTONUP, 320, 360));
  Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_EQ(First()->phase, Phase::Ended);
  Step();
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  EXPECT_TRUE(TouchInput::touches.empty());
  EXPECT_EQ(engine::Input::raw().pendingCount(), 0);
}

}  // namespace
}  // namespace touchtest
