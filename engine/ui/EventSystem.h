#pragma once
// EventSystem: the UI's view of the primary pointer. Each frame (its Update) it ray casts every
// canvas at the pointer, keeps what the pointer is over, and on a press remembers the topmost
// object hit and raises the nearest enabled PointerDownTrigger on it or above it. The first
// enabled EventSystem is `current`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem : public Component {
 public:
  WOBBLE_COMPONENT(EventSystem)

  static EventSystem* current();

  /// The topmost UI object under the pointer this frame, or null.
  GameObject* pointerOverGameObject() const { return pointerOver_.get(); }
  bool IsPointerOverGameObject() const { return pointerOver_.get() != nullptr; }
  /// The object the current press went down on, until the pointer is released; null otherwise.
  GameObject* pressedGameObject() const { return pressed_.get(); }
  /// The graphic that press hit.
  Graphic* pressedGraphic() const { return pressedGraphic_.get(); }
  const PointerEventData& pointerEventData() const { return pointer_; }

  /// Runs one pointer step: the position and the press and release of this frame. Update calls
  /// it with the input layer's primary pointer; tests may call it directly.
  void ProcessPointer(Vector2 position, bool pressedThisFrame, bool releasedThisFrame);

  /// The PointerDownTrigger that a press on `hit` raises: the nearest enabled one on the object
  /// or its parents; null when none.
  static class PointerDownTrigger* FindPointerDownHandler(GameObject* hit);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Ref<GameObject> pointerOver_;
  Ref<GameObject> pressed_;
  Ref<Graphic> pressedGraphic_;
  PointerEventData pointer_;
  /// This frame's hits, kept so a pointer step allocates nothing once warm.
  std::vector<RaycastResult> hits_;
};

}  // namespace engine
