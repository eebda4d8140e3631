#include "game/effectors/Effector.h"

#include "engine/core/GameObject.h"
#include "game/core/Level.h"

namespace game {

void Effector::Reflect(engine::TypeBuilder<Effector>& t) {
  t.Field("isDefault", &Effector::isDefault)
      .Field("isSolve", &Effector::isSolve)
      .Field("type", &Effector::type)
      .Field("OnReset", &Effector::OnReset)
      .Field("pickupTime", &Effector::pickupTime)
      .Field("isUsed", &Effector::isUsed)
      .Field("selected", &Effector::selected)
      .Field("selectedIndicator", &Effector::selectedIndicator)
      .Method("ResetToDefault", &Effector::ResetToDefault);
}

const char* Effector::TypeName(Type type) {
  const char* name = engine::reflect_detail::EnumInfoOf<Type>().NameOf(static_cast<int64_t>(type));
  return name ? name : "";
}

void Effector::DeselectAll() {
  const Level* level = Level::current.get();
  if (!level) return;
  for (const engine::Ref<Effector>& effector : level->list_effectorsAdded) {
    if (!effector || !effector->selected) continue;
    effector->selected = false;
    if (effector->selectedIndicator) effector->selectedIndicator->SetActive(false);
  }
}

void Effector::ResetToDefault() {
  gameObject()->SetActive(true);
  isUsed = false;
  OnReset.Invoke();
}

}  // namespace game
