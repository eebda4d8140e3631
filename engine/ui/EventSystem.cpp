/*
 * Turns the mouse state into hover and press state for the UI. Update feeds ProcessPointer, which
 * ray casts, takes the first hit as topmost, and then handles the press and the release. One
 * shared handle names the current event system.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDownTrigger.h"

namespace engine {

namespace {
// The current event system; a handle, so a destroyed one reads as none (also after a reset).
Ref<EventSystem>& Current() {
  static Ref<EventSystem> current;
  return current;
}
}  // namespace

EventSystem* EventSystem::current() { return Current().get(); }

void EventSystem::OnEnable() {
  // An event system enabled later does not displace the current one.
  if (!Current()) Current() = this;
}

void EventSystem::OnDisable() {
  if (Current() == this) Current() = nullptr;
}

void EventSystem::Update() {
  Vector3 mouse = Input::mousePosition();
  ProcessPointer({mouse.x, mouse.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
}

PointerDownTrigger* EventSystem::FindPointerDownHandler(GameObject* hit) {
  // A null hit skips the loop and returns null, so a press on empty space needs no check in the
  // caller.
  for (GameObject* g = hit; g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* trigger = dynamic_cast<PointerDownTrigger*>(c.get()); trigger && trigger->isActiveAndEnabled())
        return trigger;
  return nullptr;
}

void EventSystem::ProcessPointer(Vector2 position, bool pressedThisFrame, bool releasedThisFrame) {
  pointer_.position = position;
  GraphicRaycaster::RaycastAll(position, hits_);
  GameObject* top = hits_.empty() ? nullptr : hits_.front().gameObject;
  pointerOver_ = top;
  if (pressedThisFrame) {
    pressed_ = top;
    pressedGraphic_ = hits_.empty() ? nullptr : hits_.front().graphic;
    pointer_.pressPosition = position;
    pointer_.pointerPress = top;
    // Raised after pointer_ is filled in, so the handler sees this press's position and object.
    if (PointerDownTrigger* trigger = FindPointerDownHandler(top)) trigger->OnPointerDown(pointer_);
  }
  // Handled after the press, so a press and release within one frame still raises the trigger and
  // ends with nothing pressed.
  if (releasedThisFrame) {
    pressed_ = nullptr;
    pressedGraphic_ = nullptr;
    pointer_.pointerPress = nullptr;
  }
}

}  // namespace engine
