#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  // Normally unregistered by the destroy path already; a component freed with its object at
  // engine reset must not leave a dangling entry either.
  if (listIndex_ >= 0) Engine::Get().Unregister(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!awakened_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (value && !enabledNotified_) {
    enabledNotified_ = true;
    OnEnable();
  } else if (!value && enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};
  if (!gameObject_->scene() || gameObject_->scene()->dormant()) return {};  // templates never run
  return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
  Engine::Get().routines().Stop(handle);
  handle.Reset();
}

void Component::StopAllCoroutines() { Engine::Get().routines().StopAll(this); }

void Component::OnDestroyRequested(float delay) { Engine::Get().QueueDestroy(this, delay); }

void Component::OnDestroyImmediateRequested() {
  if (!gameObject_) return;
  if (dynamic_cast<Transform*>(this) == gameObject_->transform()) return;  // a Transform goes with its object
  gameObject_->DestroyComponent(this);
}

}  // namespace engine
