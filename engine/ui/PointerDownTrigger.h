#pragma once
// PointerDownTrigger: raises its events when the pointer goes down on its object's graphic (or a
// graphic below it with no trigger of its own), as the EventSystem finds it. Content binds
// `onPointerDown`; code may add a callback. A disabled trigger lets the press pass to the
// triggers above it.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/Reflect.h"

namespace engine {

struct PointerEventData;

class PointerDownTrigger : public Component {
 public:
  WOBBLE_COMPONENT(PointerDownTrigger)

  EventList onPointerDown;

  /// Adds a callback run after the bound events, with the press position.
  void AddCallback(std::function<void(const PointerEventData&)> callback);
  void RemoveAllCallbacks() { callbacks_.clear(); }

  /// Called by the EventSystem for a press on this trigger's graphic.
  void OnPointerDown(const PointerEventData& eventData);

 private:
  std::vector<std::function<void(const PointerEventData&)>> callbacks_;
};

}  // namespace engine
