#pragma once
// ATouch: one finger on the screen (or the mouse where there is no touch screen) as the touch
// module tracks it: its position, its movement per update in pixels and in millimetres, its own
// phase, its age, and the swipe made when it lifts. Records live in TouchInput::touches from the
// frame the finger goes down to the update after it lifts or is cancelled.
//
// Millimetres are pixels / dpi * 25.4, with the screen's dpi (96 where the display reports none
// or nonsense). A swipe is a flick: more than 7 mm along one axis in the last update before the
// finger lifts; its direction is that of the whole stroke, tested Up, Right, Down, Left with the
// later test winning where two pass.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

namespace game::TouchController {

enum class TouchControllerPhase : int32_t { Began = 0, BeganSecondFrame = 1, Moved = 2, Stationary = 3, Ended = 4, Canceled = 5 };

enum class SwipeDirection : int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };

const char* SwipeDirectionName(SwipeDirection direction);

class ATouch {
 public:
  using Vector2 = engine::Vector2;

  /// The flick needed for a swipe, millimetres.
  static constexpr float kSwipeMillimetres = 7;

  Vector2 deltaPosition;
  Vector2 deltaPositionDPI;
  Vector2 position;
  /// The platform's finger id (0 for the mouse).
  int fingerId = 0;
  TouchControllerPhase phase = TouchControllerPhase::Began;
  /// dpi / 120, taken at the start.
  float dpiCoof = 1;
  SwipeDirection swipeDirection = SwipeDirection::Right;
  /// Position minus start position, millimetres.
  Vector2 positionFromStart;
  /// The last deltaPositionDPI before the finger lifted.
  Vector2 swipeDelta;
  bool swipeMade = false;
  /// Seconds since the start (frame clock).
  float timer = 0;
  Vector2 startPosition;
  /// Updates so far, -1 before the first.
  int frameCounter = -1;
  float startTime = 0;
  /// "Touch" for a finger, "Mouse" for the mouse.
  std::string type;

  /// Starts the record from the raw touch of finger 0.
  void Init();
  /// Starts the record from the raw touch `t`.
  void Init(const engine::Touch& t);
  /// The current raw touch of finger `id`: on a touch screen the platform's (the stored one when
  /// the finger is gone); elsewhere one made from the mouse.
  engine::Touch GetTouchByFingerId(int id) const;
  /// One update; a record that ended is removed from TouchInput::touches at its next update.
  void Update();

  /// Pixels to millimetres at the screen's dpi.
  static Vector2 ToMillimetres(Vector2 pixels);
  /// The touch the mouse makes this frame.
  static engine::Touch MouseTouch();
  /// The direction of a stroke from `start` to `end` (the Up, Right, Down, Left tests).
  static SwipeDirection ClassifyStroke(Vector2 start, Vector2 end);

 private:
  void TestSwipe();

  Vector2 oldPosition;
  Vector2 oldDeltaPosition;
  bool removeFlag = false;
  engine::Touch touch;
};

}  // namespace game::TouchController

template <>
struct engine::EnumNames<game::TouchController::SwipeDirection> {
  using T = game::TouchController::SwipeDirection;
  static constexpr std::pair<T, const char*> names[] = {
      {T::Right, "Right"}, {T::Left, "Left"}, {T::Up, "Up"}, {T::Down, "Down"}};
};
