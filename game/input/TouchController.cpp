/*
 * Turns finger or left-button presses into ATouch records in the shared TouchInput list and
 * updates them once a frame. On touch input a new finger's record is created, initialised and
 * given its first update in the same frame; with a mouse only the front record is updated.
 */
#include "game/input/TouchController.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/input/ATouch.h"
#include "game/input/TouchInput.h"

namespace game::TouchController {

void TouchController::Reflect(engine::TypeBuilder<TouchController>&) {}

void TouchController::Awake() { TouchInput::touches = {}; }

void TouchController::Update() {
  if (TouchInput::controlLocked) return;
  if (engine::Input::touchSupported()) TrackFingers();
  else TrackMouse();
}

void TouchController::TrackFingers() {
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    auto record = std::make_shared<ATouch>();
    record->type = "Touch";
    TouchInput::touches.push_back(record);
    record->Init(t);
  }
  // Records remove themselves during the pass.
  const std::vector<std::shared_ptr<ATouch>> pass = TouchInput::touches;
  for (const std::shared_ptr<ATouch>& record : pass) record->Update();
}

void TouchController::TrackMouse() {
  if (engine::Input::GetMouseButtonDown(0)) {
    auto record = std::make_shared<ATouch>();
    record->type = "Mouse";
    TouchInput::touches.push_back(record);
    record->Init(ATouch::MouseTouch());
  }
  if (TouchInput::touchCount > 0 && !TouchInput::touches.empty()) {
    const std::shared_ptr<ATouch> first = TouchInput::touches.front();  // kept alive through its removal
    first->Update();
  }
  // The list is read afresh because the update above may have removed the front record; `first`
  // would still hold the old one.
  if (TouchInput::touchCount > 0 && !TouchInput::touches.empty() && TouchInput::touches.front()->swipeMade)
    engine::Log::Info(std::string("Swipe Direction: ") + SwipeDirectionName(TouchInput::touches.front()->swipeDirection));
}

}  // namespace game::TouchController
