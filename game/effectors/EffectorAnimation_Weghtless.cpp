/*
 * Sets the icon's angle on each Update from the clock and speed1 alone, never from the previous
 * angle, so uneven frames add no drift; x and y are written as zero.
 */
#include "game/effectors/EffectorAnimation_Weghtless.h"

#include "engine/core/Transform.h"
#include "game/effectors/EffectorAnimation_Rotation.h"

namespace game {

void EffectorAnimation_Weghtless::Reflect(engine::TypeBuilder<EffectorAnimation_Weghtless>& t) {
  t.Field("icon", &EffectorAnimation_Weghtless::icon).Field("speed1", &EffectorAnimation_Weghtless::speed1).Limits(-1000, 1000);
}

void EffectorAnimation_Weghtless::Start() { iconDefault = DeafultParams(icon.get()); }

void EffectorAnimation_Weghtless::Update() {
  if (!icon) return;
  icon->SetEulerAngles(engine::Vector3(0, 0, EffectorAnimation_Rotation::AngleAt(EffectorAnimation::Now(), speed1)));
}

}  // namespace game
