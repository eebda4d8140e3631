/*
 * Keeps the running record of one touch. Init copies the raw touch and zeroes the motion, then
 * each Update fetches the raw touch again, derives movement and phase from the previous position,
 * and on Ended runs the swipe test. The record removes itself from the shared TouchInput::touches
 * list one update after it ends, so its final phase and swipe can still be read in between.
 */
#include "game/input/ATouch.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "game/input/TouchInput.h"
#include "game/toolkit/ExtensionMethod.h"

namespace game::TouchController {

using engine::Vector2;

const char* SwipeDirectionName(SwipeDirection direction) {
  for (const auto& [value, name] : engine::EnumNames<SwipeDirection>::names)
    if (value == direction) return name;
  return "";
}

// At 96 dpi, 96 pixels give 25.4 mm, and the 7 mm swipe threshold is about 26.5 pixels.
Vector2 ATouch::ToMillimetres(Vector2 pixels) { return pixels / engine::Screen::dpi() * 25.4f; }

engine::Touch ATouch::MouseTouch() {
  engine::Touch t;
  t.fingerId = 0;
  const engine::Vector3 p = engine::Input::mousePosition();
  t.position = {p.x, p.y};
  // Tested before the held state, because in the frame of the press the button also counts as
  // held.
  if (engine::Input::GetMouseButtonDown(0)) t.phase = engine::TouchPhase::Began;
  else if (engine::Input::GetMouseButton(0)) t.phase = engine::TouchPhase::Stationary;
  else if (engine::Input::GetMouseButtonUp(0)) t.phase = engine::TouchPhase::Ended;
  else t.phase = engine::TouchPhase::Began;  // the empty record's phase
  return t;
}

engine::Touch ATouch::GetTouchByFingerId(int id) const {
  if (!engine::Input::touchSupported()) return MouseTouch();
  for (const engine::Touch& t : engine::Input::touches())
    if (t.fingerId == id) return t;
  return touch;
}

void ATouch::Init() { Init(GetTouchByFingerId(0)); }

void ATouch::Init(const engine::Touch& t) {
  touch = t;
  // All three start equal, so a first Update at the same spot yields a zero delta.
  startPosition = position = oldPosition = t.position;
  // Update increments before it looks, so the first one sees 0 and reports Began; the next two, 1
  // and 2, report BeganSecondFrame.
  frameCounter = -1;
  removeFlag = false;
  TouchInput::touchCount = static_cast<int>(TouchInput::touches.size());
  fingerId = t.fingerId;
  dpiCoof = engine::Screen::dpi() / 120.0f;
  timer = 0;
  startTime = engine::Time::time();
}

void ATouch::Update() {
  ++frameCounter;
  if (removeFlag) {
    // The list may hold the last shared_ptr to this record, so erasing can destroy it; after this
    // line only statics may be touched.
    std::erase_if(TouchInput::touches, [this](const std::shared_ptr<ATouch>& t) { return t.get() == this; });
    if (engine::Input::touchCount() == 0) TouchInput::touches.clear();
    TouchInput::touchCount = static_cast<int>(TouchInput::touches.size());
    return;  // `this` may be gone now
  }
  touch = GetTouchByFingerId(fingerId);
  position = touch.position;
  deltaPosition = position - oldPosition;
  deltaPositionDPI = ToMillimetres(deltaPosition);
  positionFromStart = ToMillimetres(position - startPosition);
  if (frameCounter == 0) phase = TouchControllerPhase::Began;
  else if (frameCounter <= 2) phase = TouchControllerPhase::BeganSecondFrame;
  else phase = (deltaPosition - oldDeltaPosition).sqrMagnitude() < 1e-10f ? TouchControllerPhase::Stationary
                                                                        : TouchControllerPhase::Moved;
  // Must come after the delta and phase are worked out, as both need the previous update's values.
  oldPosition = position;
  oldDeltaPosition = deltaPosition;
  timer = engine::Time::time() - startTime;
  if (touch.phase == engine::TouchPhase::Ended) {
    phase = TouchControllerPhase::Ended;
    swipeDelta = deltaPositionDPI;
    TestSwipe();
    removeFlag = true;
  }
  if (touch.phase == engine::TouchPhase::Canceled) {
    phase = TouchControllerPhase::Canceled;
    removeFlag = true;
  }
}

void ATouch::TestSwipe() {
  const Vector2 axis = ExtensionMethod::ClampDirection(swipeDelta);
  const Vector2 along{swipeDelta.x * axis.x, swipeDelta.y * axis.y};
  if (along.magnitude() <= kSwipeMillimetres) return;
  swipeMade = true;
  swipeDirection = ClassifyStroke(startPosition, position);
}

SwipeDirection ATouch::ClassifyStroke(Vector2 start, Vector2 end) {
  const Vector2 d = end - start;
  const float length = d.magnitude();
  // A stroke too short to normalise becomes zero, passes none of the tests and stays Right.
  const Vector2 u = length <= 0.00001f ? Vector2::zero() : d / length;
  SwipeDirection direction = SwipeDirection::Right;
  // Above 0.5 means within 60 degrees of the axis, so neighbouring tests overlap: (1, 1)
  // normalises to (0.71, 0.71), passes Up and then Right, and ends as Right.
  if (Vector2::Dot(u, {0, 1}) > 0.5f) direction = SwipeDirection::Up;
  if (Vector2::Dot(u, {1, 0}) > 0.5f) direction = SwipeDirection::Right;
  if (Vector2::Dot(u, {0, -1}) > 0.5f) direction = SwipeDirection::Down;
  if (Vector2::Dot(u, {-1, 0}) > 0.5f) direction = SwipeDirection::Left;
  return direction;
}

}  // namespace game::TouchController
