/*
 * Rocks and scales one icon from two separately timed swings, the scale being worked out from the
 * rest pose taken in Start.
 */
#include "game/effectors/EffectorAnimation_CancelAllEffects.h"

#include "engine/core/Transform.h"

namespace game {

using engine::Vector3;

void EffectorAnimation_CancelAllEffects::Reflect(engine::TypeBuilder<EffectorAnimation_CancelAllEffects>& t) {
  t.Field("icon", &EffectorAnimation_CancelAllEffects::icon)
      .Field("speed1", &EffectorAnimation_CancelAllEffects::speed1).Limits(-1000, 1000)
      .Field("speed2", &EffectorAnimation_CancelAllEffects::speed2).Limits(-1000, 1000)
      .Field("amp1", &EffectorAnimation_CancelAllEffects::amp1).Limits(-1000, 1000)
      .Field("amp2", &EffectorAnimation_CancelAllEffects::amp2).Limits(-1000, 1000);
}

void EffectorAnimation_CancelAllEffects::Start() { iconDefault = DeafultParams(icon.get()); }

void EffectorAnimation_CancelAllEffects::Update() {
  // SetAngle tolerates a null part, but the direct SetLocalScale call below does not.
  if (!icon) return;
  const float t = EffectorAnimation::Now();
  EffectorAnimation::SetAngle(icon.get(), amp1 * EffectorAnimation::Wave(t, speed1));
  // One s serves both axes: with a rest scale of 1 and amp2 = 0.1, each runs from 0.9 to 1.1.
  const float s = amp2 * EffectorAnimation::Wave(t, speed2);
  icon->SetLocalScale(Vector3(iconDefault.localScale.x + s, iconDefault.localScale.y + s, 1));
}

}  // namespace game
