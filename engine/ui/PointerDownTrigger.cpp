#include "engine/ui/PointerDownTrigger.h"

#include "engine/ui/GraphicRaycaster.h"

namespace engine {

void PointerDownTrigger::AddCallback(std::function<void(const PointerEventData&)> callback) {
  callbacks_.push_back(std::move(callback));
}

void PointerDownTrigger::OnPointerDown(const PointerEventData& eventData) {
  // A listener may destroy this trigger at once; keep what is still to run out of its storage.
  auto callbacks = callbacks_;
  onPointerDown.Invoke();
  for (auto& callback : callbacks)
    if (callback) callback(eventData);
}

}  // namespace engine
